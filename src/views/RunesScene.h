#pragma once
// The badge screen: the board of five badge groups of the hero picked in the hero carousel,
// the bonuses the board grants, the piece cost of the selected group's next level, and the
// lock of the hero's second weapon, which opens once three groups have reached level 1.

#include "engine/event/KeyCode.h"
#include "engine/scene/Scene.h"
#include "ui/BaseUI.h"
#include "views/LoopHeadViewDelegate.h"

class LoopHeadView;

namespace game {
class Hero;
}

class RunesScene : public BaseUI, public LoopHeadViewDelegate {
  public:
    static constexpr int kTag = 9;

    // A scene holding the screen (tag 9), which becomes the pop-up layer.
    static engine::Scene* createScene();
    static RunesScene* create() { return engine::makeAutoreleased<RunesScene>(); }
    bool init() override;
    void onEnter() override;

    void ClickButtonResponse(engine::Node* button) override;
    void onTouchEsc(engine::KeyCode code) override { onKeyReleased(code); }
    void onKeyReleased(engine::KeyCode code);

    void switchRole(int heroId);
    void switchIndex(int group);
    void refreshData();
    void refreshUI();
    void refreshShuxing();
    void playEffect();
    // The group highlighted on the board: the hero's saved choice.
    int getGroup() const;
    // The carousel's call when a drag ends on a hero.
    void dragEndNode(int heroId) override { switchRole(heroId); }
    void close();

    int getHeroId() const { return heroId_; }
    LoopHeadView* getCarousel() const { return carousel_; }
    int getSelectedGroup() const { return selectedGroup_; }
    game::Hero* getShowcaseHero() const { return showcaseHero_.get(); }

  protected:
    RunesScene();
    ~RunesScene() override;
    ENGINE_CREATABLE;

  private:
    void strengthen();
    void onUnlock();
    bool heroOwned() const;
    void showLock(bool locked);

    int heroId_ = 2;
    int selectedGroup_ = 1;
    engine::RefPtr<game::Hero> showcaseHero_;
    LoopHeadView* carousel_ = nullptr;  // a child of the layout root
};
