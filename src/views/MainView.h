#pragma once
// The main hub, the screen the player comes back to between levels: the selected hero flying in
// a scrolling landscape with its companion weapon, its level and fighting force, the carousel of
// hero heads, the bottom function bar that leads to the other menu screens, the top row of
// activity and gift icons, the joy-gift button with its countdown, the limited-time sale with its
// four-hour clock, and the free trial level of a hero not yet owned. Red dots mark the buttons
// whose screens have something the player can do now.

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/event/EventHub.h"
#include "ui/BaseUI.h"
#include "views/LoopHeadViewDelegate.h"

namespace engine {
class Scene;
namespace ui {
class Text;
}
}  // namespace engine

namespace game {
class Artifact;
class Hero;
}  // namespace game

class LoopHeadView;

class MainView : public BaseUI, public LoopHeadViewDelegate {
  public:
    // How long one sale runs, in seconds.
    static constexpr int kSaleSeconds = 14400;
    // Keys of the sale's state in the key-value store.
    static constexpr const char* kSaleSecondsKey = "flashsaletime";
    static constexpr const char* kSaleSavedAtKey = "nowTime";
    static constexpr const char* kSaleArtifactKey = "artFactIdIconId";
    static constexpr const char* kStrongestHeroKey = "headIcon";
    // How far the currency bar moves left while the hub is shown.
    static constexpr float kCommonUIShift = 60;

    // The hub's scene: the layer is the pop-up layer (tag 3) while it lives.
    static engine::Scene* createScene();
    static MainView* create() { return engine::makeAutoreleased<MainView>(); }
    bool init() override;
    void onEnter() override;

    void ClickButtonResponse(engine::Node* button) override;
    void dragEndNode(int heroId) override;

    void switchRole(int heroId);
    void setHeroUI(bool locked);
    // 0 takes the weapon away.
    void addArtifct(int artifactId);
    void showRedDot();
    void initIcons();
    void refreshIcons();
    void updateJoyTime(float dt);

    // ---- the limited-time sale ----
    void openFlashSale();
    void checkFlash();
    void updateFlashSaleTime(float dt);
    void refreshSale();
    void refreshFlashSale();
    void saveFlashData();
    void loadFlashData();

    // ---- the bottom bar: `done` runs once the slide has ended (at once when nothing moves) ----
    void showFuncBtn(std::function<void()> done);
    void hideFuncBtn(std::function<void()> done);

    void showGetGoldAnim();
    void showUnlockAnim();

    // ---- what the hub shows ----
    int getSelectedHeroId() const { return selectedHeroId_; }
    game::Hero* getShowcaseHero() const { return showcaseHero_; }
    game::Artifact* getShowcaseWeapon() const { return showcaseWeapon_; }
    bool isFuncBtnShown() const { return funcBtnShown_; }
    int getSaleSeconds() const { return saleSeconds_; }
    int getSaleArtifactId() const { return saleArtifactId_; }
    int getStrongestHeroId() const { return strongestHeroId_; }
    bool isPropEffectShown() const { return propEffectShown_; }
    LoopHeadView* getCarousel() const { return carousel_; }
    // The top icons in creation order.
    std::vector<engine::Node*> getTopIcons() const;
    // The top icon "Gift_Enter_" + id, or null.
    engine::Node* getTopIcon(int id) const;
    // Whether the red dot of that node (its child "cntNode") is shown.
    static bool isDotShown(engine::Node* node);

    // "HH:MM:SS" of a number of seconds.
    static std::string clockText(int seconds);

  protected:
    MainView() = default;
    ~MainView() override;
    ENGINE_CREATABLE;

  private:
    // Slides the bottom bar up (shown) or down (lowered), bouncing first; `done` as above.
    void slideFuncBar(bool up, std::function<void()> done);
    void wireButtons();
    void listen();
    void setIconDots();
    void setDot(engine::Node* owner, bool shown);
    // Plays a one-shot animation at the showcase's anchor, as its child.
    void playOnShowcase(const std::string& path);
    engine::Node* ensureContainer(const char* name, engine::Vec2 position);
    void openTopIcon(int iconId);
    void enterSelected();
    void playTrialLevel();
    int normalLevelsWithProgress() const;
    bool ownsEveryArtifact() const;
    // Which heroes have an affordable skill or badge upgrade, by id.
    std::vector<int> heroesWithUpgrades(bool& skillDot, bool& badgeDot) const;

    int selectedHeroId_ = 2;
    game::Hero* showcaseHero_ = nullptr;        // a child of "pigContainer" while shown
    game::Artifact* showcaseWeapon_ = nullptr;  // a child of "artifctContainer" while shown
    bool funcBtnShown_ = false;
    bool funcBtnMoving_ = false;
    bool leaving_ = false;
    engine::RetainList<engine::Node> topIcons_;
    std::vector<engine::Vec2> iconSlotHomes_;
    int saleSeconds_ = kSaleSeconds;
    // Part of a second of the sale clock not yet taken off: the countdown loses no time to
    // frame-sized ticks.
    float saleRemainder_ = 0;
    int saleArtifactId_ = 1;
    int strongestHeroId_ = 1;
    bool saleRunning_ = false;
    engine::ui::Text* saleTimeLabel_ = nullptr;
    engine::Vec2 origin_;
    LoopHeadView* carousel_ = nullptr;
    bool propEffectShown_ = false;
    bool commonUIShifted_ = false;
    engine::RefPtr<engine::KeyboardListener> idleKeys_;
};
