#pragma once
// The artifact screen: five buttons list the companion weapons, the selected one is shown in
// detail and flies in beside the hero picked in the hero carousel; artifacts are bought with
// gems, upgraded with EP one level per press and equipped on the carousel's hero.

#include "engine/event/KeyCode.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "ui/BaseUI.h"
#include "views/LoopHeadViewDelegate.h"

class LoopHeadView;

namespace game {
class Artifact;
class Hero;
}  // namespace game

class WeaponScene : public BaseUI, public LoopHeadViewDelegate {
  public:
    static constexpr int kTag = 12;

    // A scene holding the screen (tag 12), which becomes the pop-up layer.
    static engine::Scene* createScene();
    static WeaponScene* create() { return engine::makeAutoreleased<WeaponScene>(); }
    bool init() override;
    void onEnter() override;

    void ClickButtonResponse(engine::Node* button) override;
    void onTouchEsc(engine::KeyCode code) override { onKeyReleased(code); }
    void onKeyReleased(engine::KeyCode code);
    void onTouchWeapon(engine::Ref* sender, engine::ui::TouchEventType type);

    void switchRole(int heroId);
    void switchArtifct(int artifactId);
    void buttonStatus(int selectedArtifactId);
    void loadData();
    void showLevelUpAnim();
    // The carousel's call when a drag ends on a hero.
    void dragEndNode(int heroId) override { switchRole(heroId); }
    void close();

    int getHeroId() const { return heroId_; }
    LoopHeadView* getCarousel() const { return carousel_; }
    int getArtifactId() const { return artifactId_; }
    game::Hero* getShowcaseHero() const { return showcaseHero_.get(); }
    game::Artifact* getShowcaseArtifact() const { return showcaseArtifact_.get(); }
    engine::Node* getChipsRes() const { return chipsRes_; }

  protected:
    WeaponScene();
    ~WeaponScene() override;
    ENGINE_CREATABLE;

  private:
    void placeButtons();
    void wireArtifactButtons();
    void addEpCounter();
    void showEp();
    // "Scene" below the layout root ("Scene" is the root itself in the shipped layout).
    engine::Node* sceneNode() const;
    engine::Node* ensureContainer(const char* name, const engine::Vec2& at);
    void equip();

    engine::Vec2 origin_;
    int heroId_ = 2;
    int artifactId_ = 1;
    engine::RefPtr<game::Hero> showcaseHero_;
    LoopHeadView* carousel_ = nullptr;  // a child of the layout root
    engine::RefPtr<game::Artifact> showcaseArtifact_;
    engine::Node* chipsRes_ = nullptr;
};
