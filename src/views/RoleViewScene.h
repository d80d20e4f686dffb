#pragma once
// The hero screen: one hero at a time with three pages (attributes and skills overview, skill
// upgrades, experience books), gift icons and the unlock controls for heroes not owned. In its
// battle-preparation mode it shows the hero page and the fight button that opens the
// pre-battle window for the chosen level.

#include <string>

#include "common/SceneDef.h"
#include "engine/base/Value.h"
#include "ui/BaseUI.h"
#include "views/LoopHeadViewDelegate.h"

namespace engine {
class Scene;
class Timeline;
}  // namespace engine

class LoopHeadView;

class RoleViewScene : public BaseUI, public LoopHeadViewDelegate {
  public:
    enum Page { HERO_PAGE = 1, SKILL_PAGE = 2, LEVEL_UP_PAGE = 3 };

    // An engine scene holding the screen (the pop-up layer, tagged with the mode).
    static engine::Scene* createScene(const engine::Value& param, SceneDef mode);
    static RoleViewScene* create(const engine::Value& param, SceneDef mode);
    bool init(const engine::Value& param, SceneDef mode);
    void onEnter() override;

    // Plays the shown page's "disappear", then shows `page`.
    void replaceRoleView(int page);
    // Shows `page` at once with its "appear", the tabs set for it, and refreshes.
    void showRoleView(int page);
    void refreshData();
    void setHeroUI();
    void heroAction();
    void loadData();
    void loadSkillData();
    void loadLvUpData();
    void showRedDot();
    void showFightUpTips();
    // The carousel's choice of hero.
    void dragEndNode(int heroId) override;
    void close();

    void ClickButtonResponse(engine::Node* button) override;
    void onTouchEsc(engine::KeyCode code) override;

    SceneDef getMode() const { return mode_; }
    int getPage() const { return page_; }
    int getSelectedHero() const { return heroId_; }
    bool isPreparation() const { return mode_ == BATTLE_PREPARE; }
    // The page node "FileNode_" + page, or null.
    engine::Node* getPageNode(int page) const;
    // Whether the page shown has finished its "appear".
    bool isPageShown() const;
    // The head carousel "headView", made on the first entry.
    LoopHeadView* getHeadView() const { return headView_; }

  protected:
    RoleViewScene() = default;
    ~RoleViewScene() override;
    ENGINE_CREATABLE;

  private:
    bool ownsHero() const;
    // Whether the player has something to do for an owned hero: a book to use or a skill
    // upgrade the gold covers.
    bool hasWorkFor(int heroId) const;
    // Level of the selected hero, 1 when not owned.
    int heroLevel() const;
    void buildGiftIcons();
    void registerListeners();
    void upgradeSkill(int skillId);
    void useBook(int bookId);
    void startTrial();
    void fight();
    void playShine();

    SceneDef mode_ = BATTLE_PREPARE;
    engine::Value param_;
    int heroId_ = 2;
    int page_ = 0;
    engine::Timeline* pageTimeline_ = nullptr;
    LoopHeadView* headView_ = nullptr;
    bool bookGuideUsed_ = false;
    bool pageShown_ = false;
    engine::Vec2 origin_;
};
