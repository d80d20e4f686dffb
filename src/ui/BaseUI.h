#pragma once
// The base of menu screens and pop-up windows: a layout with nodes found by name, buttons with
// press feedback and click sounds, the modal mask, the opening animation and the closing path,
// the Back key, and the small effects every menu shares (tips, fighting-force banner, greyed
// sprites, award icons, texts, hero unlocking). Also the fighting-force ratings.

#include <functional>
#include <string>
#include <vector>

#include "engine/event/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class KeyboardListener;
class Touch;
class TouchOneByOneListener;
}  // namespace engine

class BaseUI : public engine::Layer {
  public:
    static BaseUI* create() { return engine::makeAutoreleased<BaseUI>(); }

    // The most recently constructed BaseUI still alive; null right after any is destroyed.
    static BaseUI* _instance;
    // `_instance`, or a new bare one (autoreleased) when there is none.
    static BaseUI* getInstance();
    // Touch-down time of the last buy button, in milliseconds; 0 after its release.
    static int clickButtonTime;

    // The fighting force the player last saw for the hero on the hero screen.
    static int fighting;
    // Fighting force of a hero; level 0 means the owned level (1 when not owned).
    static int calcFighting(int heroId, int level);
    // The share of an artifact at its owned level.
    static int calcArtifactFighting(int artifactId);
    // Recommended fighting force of a level.
    static int calcGameFighting(int mapId);

    // ---- layout and nodes ----
    // Loads name + ".csb" and adds its root at z-order `z`; a missing file leaves no root.
    void initWidget(const char* name, int z);
    void initWidget(const char* name, int z, int tag);
    void setCSBName(const std::string& name);
    const std::string& getCSBName() const { return csbName_; }
    void setWinPos(const engine::Vec2& pos);
    int getWinX() const { return winX_; }
    int getWinY() const { return winY_; }
    engine::Node* getLayoutRoot() const { return root_; }
    // Depth-first from the layout root: the node itself, then its children in order.
    engine::Node* getNodeByName(const char* name) const;
    static engine::Node* seekNodeByName(engine::Node* node, const std::string& name);
    void setTextValue(const char* name, const std::string& text);
    void setTextBMFontValue(const char* name, const std::string& text);
    std::string getValue(const char* name) const;
    void setEnable(const char* name, bool enabled);
    void setVisible(const char* name, bool visible);
    using engine::Layer::setVisible;

    // ---- opening and closing ----
    // The black mask (opacity 200) under the window; its swallowing listener after 0.01 s.
    void openPopWin();
    // Grows the layout root in from half size, then announces "POPWIN_OPEN".
    void popWinAction();
    // Seconds popWinAction takes: until then the window's nodes are not where they settle.
    static constexpr float kOpeningTime = 0.15f;
    // Leaves the parent and the registry and announces "POPWIN_CLOSE". The window stays alive
    // until the end of the frame, so the handler that called this may go on; a second call
    // does nothing.
    void closePopWin(bool unused = true);
    bool isClosed() const { return closed_; }
    engine::TouchOneByOneListener* getModalListener() const { return modalListener_.get(); }

    // ---- buttons ----
    void onTouchButton(engine::Ref* widget, engine::ui::TouchEventType type);
    void onTouchLoadSceneBtn(engine::Ref* widget, engine::ui::TouchEventType type);
    void onTouchBuyButton(engine::Ref* widget, engine::ui::TouchEventType type);
    // Wires the named button to one of the handlers above; false when it is missing.
    enum class Wiring { Button, LoadScene, Buy };
    bool wireButton(const char* name, Wiring wiring = Wiring::Button);
    // The click sound a button plays at touch-down.
    static std::string clickSoundFor(const std::string& buttonName);

    virtual void ClickButtonResponse(engine::Node* button);
    virtual void ClickBuyButtonResponse(engine::Node* button, int pressMillis);
    virtual bool TouchBegan(engine::Touch* touch);
    // The Back key on a screen reaches the newest window here; by default it closes.
    virtual void clickEscape() { closePopWin(true); }
    virtual void onTouchEsc(engine::KeyCode code);

    // ---- keyboard ----
    void intiKeyBoardListner();
    // The button Enter and a game pad's A press on this window: the first of these names that
    // is shown and takes taps (a window whose buttons change with its state names each).
    void setDefaultButtons(std::vector<std::string> names) { defaultButtons_ = std::move(names); }
    const std::vector<std::string>& getDefaultButtons() const { return defaultButtons_; }
    // Presses the default button as a tap would; false when there is none to press now.
    bool pressDefaultButton();

    // ---- shared effects ----
    static void showTips(const std::string& text);
    static void showMaxLevelHint();
    static void showOpenWeapon();
    static void showStrengthenSuccess();
    static void showNeedUnlock();
    static void showFightForce(const std::string& text, bool up);
    void showBuySuccess(std::function<void()> done);
    // The text under `key` in "data/text.plist"; "" when missing. The table is read once per
    // file found.
    static std::string GBKToUTF8(const std::string& key);
    static void graySprite(engine::Node* node);
    static void revertSprite(engine::Node* node);
    static std::string getAwardImgPath(int type);
    static void unlockHero(int heroId);

  protected:
    BaseUI();
    ~BaseUI() override;
    ENGINE_CREATABLE;

  private:
    void handleButton(engine::Ref* widget, engine::ui::TouchEventType type, Wiring wiring);

    std::string csbName_;
    int winX_ = 667;
    int winY_ = 375;
    engine::Node* root_ = nullptr;
    engine::RefPtr<engine::TouchOneByOneListener> modalListener_;
    engine::RefPtr<engine::KeyboardListener> keyListener_;
    bool closed_ = false;
    std::vector<std::string> defaultButtons_;
};
