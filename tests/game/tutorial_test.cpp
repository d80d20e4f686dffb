// The tutorial guide: its step table on small screens of tagged nodes, the dimmed hole and
// what touches it lets through, the next step from the target's own handler, and the first
// battle's steps on the shipped HUD, driven by the battle's own events.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "common/RunningEvents.h"
#include "engine/event/EventHub.h"
#include "engine/scene/ClipNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/BattleFixture.h"
#include "game/EnergyBlock.h"
#include "game/GameEvents.h"
#include "game/WindowFixture.h"
#include "support/SingletonSwap.h"
#include "ui/NewbieGuide.h"

namespace {

using Phase = engine::EventHub::TouchPhase;
using engine::ui::TouchEventType;

// ---- screens other than the battle -----------------------------------------------------------

class TutorialScreensTest : public windowtest::WindowTest {
  protected:
    // A node of the given name and tag under `parent`, 100 × 60, at `position`.
    engine::Node* add(engine::Node* parent, const std::string& name, engine::Vec2 position,
                      int tag = 7) {
        // Built as a Button so that tests can cast the target back to a Widget and attach a touch
        // listener. The default tag is non-zero on purpose: a target with tag 0 gets no guide,
        // which AnUntaggedTargetShowsNothingAndIsLogged relies on.
        engine::ui::Button* node = engine::ui::Button::create();
        node->setName(name);
        node->setTag(tag);
        node->setContentSize(engine::Size(100, 60));
        // With the anchor in the middle, `position` is the node's centre, the same point
        // centreOf() works out from the content size.
        node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        node->setPosition(position);
        node->setTouchEnabled(true);
        parent->addChild(node);
        return node;
    }
    // Every node the table names, on one screen layer, each at its own place.
    void buildScreen(int tag) {
        // The layer's tag is the screen number a step is matched against, so the same nodes can
        // stand for any screen.
        layer_->setTag(tag);
        engine::Node* scene = engine::Node::create();
        scene->setName("Scene");
        layer_->addChild(scene);
        float x = 100;
        // Moves 60 to the right before each placement, so card1 is at x = 160, card2 at 220 and
        // btn_enter at 460. Neighbours overlap, being 100 wide, but each reaches only 50 from its
        // centre, so a touch on one centre never lands on the next node.
        auto next = [&x] { return engine::Vec2(x += 60, 300); };
        for (int n = 1; n <= 3; ++n) {
            engine::Node* cardNode = engine::Node::create();
            cardNode->setName("cardNode_" + std::to_string(n));
            scene->addChild(cardNode);
            // The touch area sits under an unnamed node inside the card. All three are called
            // "touchLayout", so targets_ tells them apart by card number instead of by node name.
            engine::Node* first = engine::Node::create();
            cardNode->addChild(first);
            targets_["card" + std::to_string(n)] = add(first, "touchLayout", next());
        }
        targets_["back_btn"] = add(scene, "back_btn", next());
        // btn_use lies two levels below the scene, inside FileNode_3 and itemInfo1, unlike the
        // buttons added straight to the scene.
        engine::Node* file = engine::Node::create();
        file->setName("FileNode_3");
        scene->addChild(file);
        engine::Node* item = engine::Node::create();
        item->setName("itemInfo1");
        file->addChild(item);
        targets_["btn_use"] = add(item, "btn_use", next());
        for (const char* name :
             {"btn_enter", "fight_btn", "levelUp_btn", "btn_heXin", "unlock_btn", "buy_btn"})
            targets_[name] = add(scene, name, next());
    }
    // Only stores the step. Nothing appears until addGuide() or nextGuide() is called.
    void setStep(int step) { UserData::getInstance()->setNewbieGuideCnt(step); }
    // Looked up anew on each call, so it gives the guide now on the layer, or null when there is
    // none.
    NewbieGuide* guide() const {
        return dynamic_cast<NewbieGuide*>(layer_->getChildByName("guide"));
    }
    static engine::Vec2 centreOf(engine::Node* node) {
        const engine::Size& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    // Plain pointers that own nothing: the nodes belong to the tree under layer_. Whoever empties
    // the layer must clear this map as well.
    std::map<std::string, engine::Node*> targets_;
};

// Each row gets a freshly built screen, and every kind of target is present on it. What decides
// whether a guide appears is therefore the pairing of step and screen, not a missing node.
TEST_F(TutorialScreensTest, EachStepFramesItsTargetOnItsScreenOnly) {
    struct Case {
        int step, screen;
        const char* target;  // null: nothing shown
        bool blockOutside;
    };
    // In rows with a null target blockOutside is never read, because the loop moves on before that
    // check.
    const Case cases[] = {
        {2010, 3, "btn_enter", true},
        {2020, 3, "btn_enter", true},
        {2030, 4, "card1", true},
        {2040, 10, "fight_btn", false},
        {3010, 4, "card2", false},
        {3020, 10, "levelUp_btn", true},
        {3030, 10, "btn_use", true},
        {3040, 10, "fight_btn", false},
        {4010, 4, "back_btn", true},
        {4020, 3, "btn_heXin", true},
        {4030, 9, "unlock_btn", true},
        {4040, 9, "buy_btn", true},
        {4050, 9, "back_btn", false},
        {4060, 3, "btn_enter", false},
        {4070, 4, "card3", false},
        // On a wrong screen, a finished chapter's mark, past the last step.
        {2030, 3, nullptr, true},
        {2010, 4, nullptr, true},
        {1011, 2, nullptr, true},
        {1011, 3, nullptr, true},
        {4080, 3, nullptr, true},
        {4080, 9, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " on " + std::to_string(c.screen));
        // Takes away the old nodes together with any guide left by the row before; otherwise a row
        // that expects nothing could find that guide. The map is cleared too, as its pointers end
        // here.
        layer_->removeAllChildren();
        targets_.clear();
        frames(1);
        buildScreen(c.screen);
        setStep(c.step);
        // Emptied so that the count below covers this row only. The step is logged even in the
        // rows where nothing is shown, and more than one such line is accepted.
        logLines_.clear();
        NewbieGuide::getInstance()->addGuide();
        EXPECT_GE(countLog("NewbieGuideCnt " + std::to_string(c.step)), 1);
        if (!c.target) {
            EXPECT_EQ(guide(), nullptr);
            continue;
        }
        NewbieGuide* shown = guide();
        ASSERT_NE(shown, nullptr);
        const engine::Vec2 centre = centreOf(targets_[c.target]);
        EXPECT_NEAR(shown->getTargetCentre().x, centre.x, 0.01);
        EXPECT_NEAR(shown->getTargetCentre().y, centre.y, 0.01);
        EXPECT_EQ(shown->isBlockOutside(), c.blockOutside);
        // A framed step has a clipper either way, as checked further down, but it is a child named
        // "cliper" only when touches outside the hole are blocked.
        EXPECT_EQ(shown->getChildByName("cliper") != nullptr, c.blockOutside);
        engine::Node* hand = shown->getChildByName("guidetip");
        ASSERT_NE(hand, nullptr);
        // The hand is set off from the target by 100 to the right and 122 down: for a centre of
        // (460, 300) it belongs at (560, 178).
        EXPECT_EQ(hand->getPosition(), engine::Vec2(centre.x + 100, centre.y - 122));
        ASSERT_NE(shown->getClipper(), nullptr);
        // Inverted means that drawing is kept outside the stencil, which leaves the target as the
        // clear hole in the dimmed screen.
        EXPECT_TRUE(shown->getClipper()->isInverted());
    }
}

TEST_F(TutorialScreensTest, TheBubbleShowsTheStepsTalkWithThePortrait) {
    buildScreen(3);
    setStep(2010);
    NewbieGuide::getInstance()->addGuide();
    ASSERT_NE(guide(), nullptr);
    // The expected place is read from the step's own row, so moving the bubble in the table does
    // not break this test.
    const Sys::NewbieGuide* record = Sys::getInstance()->getNewbieGuideById(2010);
    ASSERT_NE(record, nullptr);
    engine::Node* bubble = guide()->getClipper()->getChildByName("guide_bg");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getPosition(), engine::Vec2(record->talkPosX, record->talkPosY));
    EXPECT_NE(bubble->getChildByName("rolePic"), nullptr);
    EXPECT_NE(bubble->getChildByName("txt_name"), nullptr);
    EXPECT_NE(bubble->getChildByName("txt_talk"), nullptr);
}

TEST_F(TutorialScreensTest, WithBlockOutsideOnlyTheHoleLetsTouchesThrough) {
    buildScreen(3);
    int presses = 0;
    auto* enter = dynamic_cast<engine::ui::Widget*>(targets_["btn_enter"]);
    // A single tap reports Began as well as Ended. Counting only Ended makes one tap one press.
    enter->addTouchEventListener([&presses](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) ++presses;
    });
    auto* heXin = dynamic_cast<engine::ui::Widget*>(targets_["btn_heXin"]);
    int otherPresses = 0;
    heXin->addTouchEventListener([&otherPresses](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) ++otherPresses;
    });
    setStep(2010);
    NewbieGuide::getInstance()->addGuide();
    ASSERT_TRUE(guide()->isBlockOutside());
    // The centre of btn_heXin is 180 to the right of btn_enter's, which is 130 past that button's
    // edge, so this touch falls outside the hole.
    touch(centreOf(heXin));
    EXPECT_EQ(otherPresses, 0) << "outside the hole: swallowed";
    touch(centreOf(enter));
    EXPECT_EQ(presses, 1) << "inside the hole: passed to the target";

    // Step 4060 frames the same button with block outside off: nothing is taken.
    layer_->removeChildByName("guide");
    // The first guide is removed by hand and given a frame to go, so the guide found next can only
    // be the one made for 4060.
    frames(1);
    setStep(4060);
    NewbieGuide::getInstance()->addGuide();
    ASSERT_NE(guide(), nullptr);
    ASSERT_FALSE(guide()->isBlockOutside());
    touch(centreOf(heXin));
    EXPECT_EQ(otherPresses, 1);
}

// Covers a guide being replaced while the touch it let through is still being handled: the
// target's listener calls nextGuide(), which puts up another guide before the dispatch returns.
TEST_F(TutorialScreensTest, TheNextStepFromTheTargetsOwnHandlerShowsOnAFreshGuide) {
    buildScreen(3);
    auto* enter = dynamic_cast<engine::ui::Widget*>(targets_["btn_enter"]);
    enter->addTouchEventListener([](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) NewbieGuide::getInstance()->nextGuide(0);
    });
    setStep(2010);
    NewbieGuide::getInstance()->addGuide();
    // Kept only to compare addresses. It must not be followed after the touch, since the old guide
    // may be gone by then.
    NewbieGuide* first = guide();
    ASSERT_NE(first, nullptr);
    touch(centreOf(enter));
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2020);
    NewbieGuide* second = guide();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // The shared instance has to name the new guide already; the old one going away must not leave
    // it pointing elsewhere.
    EXPECT_EQ(NewbieGuide::_instance, second);
    // Gives the old guide time to be destroyed, so the second tap shows that the new one does not
    // depend on it.
    frames(2);
    // The old guide is gone; the new one still frames the target and takes touches.
    touch(centreOf(enter));
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2030);
    // Step 2030 is shown on screen 4 and this layer is tagged 3, so the step is stored but no
    // guide is put up.
    EXPECT_EQ(guide(), nullptr) << "2030 belongs to the map";
}

TEST_F(TutorialScreensTest, AnUntaggedTargetShowsNothingAndIsLogged) {
    buildScreen(3);
    // Overrides the tag 7 given by add(). The button keeps its name and place, so the tag alone
    // makes the difference.
    targets_["btn_enter"]->setTag(0);
    setStep(2010);
    NewbieGuide::getInstance()->addGuide();
    EXPECT_EQ(guide(), nullptr);
    EXPECT_EQ(countLog("NewbieGuide: step 2010 target \"btn_enter\" has tag 0; nothing shown"), 1);
}

// The pilot looks at each step with a hand for six seconds, then taps its framed target; a
// step that belongs to another screen leaves it alone.
TEST_F(TutorialScreensTest, ThePilotTapsTheFramedTargetAfterLookingAtIt) {
    buildScreen(3);
    auto* enter = dynamic_cast<engine::ui::Widget*>(targets_["btn_enter"]);
    enter->addTouchEventListener([](engine::Ref*, TouchEventType type) {
        if (type == TouchEventType::Ended) NewbieGuide::getInstance()->nextGuide(0);
    });
    setStep(2010);
    NewbieGuide::getInstance()->addGuide();
    // The pilot starts after the guide is up, so its six seconds for step 2010 are counted from
    // about here.
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    // At 60 frames a second six seconds are 360 frames: 350 is just short of the tap, and the 20
    // that follow carry it past.
    frames(350);
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2010)
        << "looked at for six seconds first";
    frames(20);
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2020);
    // Step 2020 frames the same button, so the same listener moves it on after another full look.
    // 370 frames leave ten to spare.
    frames(370);
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2030);
    EXPECT_EQ(guide(), nullptr);
    // Longer than one full look. With no guide on this screen the pilot has nothing to tap, so the
    // step must stay as it is.
    frames(400);
    EXPECT_EQ(UserData::getInstance()->getNewbieGuideCnt(), 2030);
}

// ---- the first battle ------------------------------------------------------------------------

constexpr int kTutorialLevel = 1001;
// Ids of the skill rows written in SetUp(). The end of kBig moves steps 1040 and 1060 on, while
// the end of kSkill1 leaves 1040 alone.
constexpr int kSkill1 = 101, kSkill2 = 102, kBig = 103;

// SetUp() only collects table rows and links the layouts. A test then calls start() with its step,
// which loads the tables and runs the battle, and raises battle events by hand instead of waiting
// for play to cause them.
class TutorialBattleTest : public battletest::BattleTest {
  protected:
    void SetUp() override {
        BattleTest::SetUp();
        // Links the shipped layout folders into the test's content folder, so the HUD is the real
        // one while the tables stay the test's own. This throws if a link of that name already
        // exists.
        for (const char* folder : {"blazewingUI", "ui"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(BW_CONTENT_DIR) / folder, content_.str() + folder);
        // All three skills below name this action in actionId, so one row serves them.
        addAction(900, {{"playAct", "attack"}});
        for (int id : {kSkill1, kSkill2, kBig})
            addRow(
                "sys_skills.xml",
                engine::ValueMap{
                    {"id", id}, {"heroId", battletest::kHero}, {"actionId", 900}, {"cdTime", 10}});
        // Each text carries its step number, so a test can tell from the words on screen which
        // step is shown.
        for (int step : {1010, 1020, 1030, 1040, 1050, 1060, 2050, 2060})
            addRow("sys_newbieguides.xml",
                   engine::ValueMap{{"id", step},
                                    {"name", "Wizo"},
                                    {"text", "Step " + std::to_string(step)},
                                    {"talkPosX", 667},
                                    {"talkPosY", 200}});
        // The area marks the level as the tutorial. Its id must agree with mapId in the team row
        // below and with the level start() opens.
        addRow("sys_maps.xml",
               engine::ValueMap{
                   {"id", kTutorialLevel}, {"areaId", Sys::Map::TUTORIAL_AREA}, {"bossId", 0}});
        addRow("sys_teams.xml", engine::ValueMap{{"id", 1},
                                                 {"mapId", kTutorialLevel},
                                                 {"waveId", 0},
                                                 {"enemyId", battletest::kMonster},
                                                 {"birthpointx", 9},
                                                 {"birthpointy", 3},
                                                 {"stay", 1000},
                                                 {"delay", 100}});
    }

    void start(int step) {
        // The tables are loaded here and not in SetUp(), so rows added before start() still count.
        // The loader holds its own copy of them, and a name without rows gives an empty list.
        bwtest::installSingleton<Sys>(Sys::load([t = tables_](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? engine::ValueList{} : it->second;
        }));
        // Step and trial hero are stored before the scene is created, so the battle comes up with
        // both in place.
        UserData::getInstance()->setNewbieGuideCnt(step);
        UserData::getInstance()->setTrialHero(battletest::kHero);
        engine::Runtime::getInstance()->runWithScene(game::Scene::createScene(kTutorialLevel, 0));
        battle_ = game::Scene::getInstance();
        frames(100);
        ASSERT_NE(battle_->hud, nullptr);
    }

  public:
    // Public from here on because the case table's lambdas call wave(), prop() and skillEnd()
    // through a TutorialBattleTest&. C++ does not let a derived test class reach protected members
    // that way.
    int count() const { return UserData::getInstance()->getNewbieGuideCnt(); }
    // In a battle the guide hangs on the scene's uiLayer, not on the layer the other screens use.
    NewbieGuide* guide() const {
        return dynamic_cast<NewbieGuide*>(battle_->uiLayer->getChildByName("guide"));
    }
    engine::Node* hudNode(const std::string& name) const { return battle_->hudNode(name); }
    // The index counts from 0, so wave(2) announces the third wave.
    void wave(int index) { events::raise(events::kSpawnMonster, index); }
    void prop(int type) { events::raise(events::kEatProps, type); }
    // Only the id is filled in. The event carries a pointer to this local object, so it is valid
    // just while the event is being raised.
    void skillEnd(int id) {
        Sys::Skill skill;
        skill.id = id;
        events::raise(events::kHeroSkillEnd, &skill);
    }
    // Both halves of the tap use the same touch id and place, with no frame between them, so the
    // effect can be checked straight after the call.
    void tapAt(engine::Vec2 at) {
        engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
        hub->dispatchTouch(Phase::Began, 1, at);
        hub->dispatchTouch(Phase::Ended, 1, at);
    }
};

TEST_F(TutorialBattleTest, TheFirstStepHidesTheButtonsPointsFromTheCornerAndMovesOnByTouchOrTime) {
    start(1010);
    NewbieGuide* shown = guide();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(hudNode("stop_btn")->isVisible());
    EXPECT_FALSE(hudNode("Com_operatieBtn")->isVisible());
    engine::Node* hand = shown->getChildByName("guidetip");
    ASSERT_NE(hand, nullptr);
    const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    // (width, 0) is the bottom right corner: this step has no target to point at.
    EXPECT_EQ(hand->getPosition(), engine::Vec2(visible.width, 0));
    engine::Node* talk = shown->getChildByName("guildTalk");
    ASSERT_NE(talk, nullptr);
    auto* words = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(talk, "txt_tips"));
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->getString(), "Step 1010");

    // A spot well away from the hand: a touch does not have to hit anything in particular to end
    // this step.
    tapAt(engine::Vec2(100, 100));
    EXPECT_EQ(count(), 1020);
    // Read through the pointer taken before the tap, so the talk box is kept and only its words
    // change.
    EXPECT_EQ(words->getString(), "Step 1020");
}

TEST_F(TutorialBattleTest, WithoutATouchTheFirstStepMovesOnTwoAndAHalfSecondsAfterTheFirstWave) {
    start(1010);
    // The two and a half seconds run from this event and come to 150 frames. The checks at 140 and
    // 160 lie on either side.
    wave(0);
    frames(140);
    EXPECT_EQ(count(), 1010);
    frames(20);
    EXPECT_EQ(count(), 1020);
}

TEST_F(TutorialBattleTest, WavePropAndSkillEventsMoveTheStepsOn) {
    struct Case {
        int step;
        std::function<void(TutorialBattleTest&)> trigger;
        int next;
    };
    // Rows that move on are set against near misses: 1020 ends with wave index 2 but not 1, and
    // 1030 with a type-2 prop but not type 3. A near miss expects its own step back.
    const Case cases[] = {
        {1020, [](TutorialBattleTest& t) { t.wave(2); }, 1030},
        {1020, [](TutorialBattleTest& t) { t.wave(1); }, 1020},
        {1030, [](TutorialBattleTest& t) { t.prop(2); }, 1040},
        {1030, [](TutorialBattleTest& t) { t.prop(3); }, 1030},
        {1040, [](TutorialBattleTest& t) { t.skillEnd(kBig); }, 1050},
        {1040, [](TutorialBattleTest& t) { t.skillEnd(104); }, 1050},
        {1040, [](TutorialBattleTest& t) { t.skillEnd(kSkill1); }, 1040},
        {1060, [](TutorialBattleTest& t) { t.skillEnd(kBig); }, 1070},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.step) + " -> " + std::to_string(c.next));
        // The battle is started once, by the first row. Later rows change the stored step under
        // the running battle, so the event handlers have to go by the value stored at that moment.
        UserData::getInstance()->setNewbieGuideCnt(c.step);
        if (!battle_) start(c.step);
        c.trigger(*this);
        EXPECT_EQ(count(), c.next);
    }
}

TEST_F(TutorialBattleTest, TheBossAtStep1030RunsOnTo1060AndGivesOneBigSkillCharge) {
    start(1030);
    UserData* user = UserData::getInstance();
    // Taken before the event, so the check is on the one charge added and not on a fixed total.
    const int charges = user->getSkillCntByType(3);
    events::raise(events::kBossAppear, nullptr);
    // One event carries the count past 1040 and 1050, with no skill used in between.
    EXPECT_EQ(count(), 1060);
    EXPECT_EQ(user->getSkillCntByType(3), charges + 1);
    EXPECT_TRUE(hudNode("Com_operatieBtn")->isVisible());
    // The button panel is back but the two small skills stay hidden, which leaves the big skill,
    // the one the hand points at.
    EXPECT_FALSE(hudNode("skill1_btn")->isVisible());
    EXPECT_FALSE(hudNode("skill2_btn")->isVisible());
    ASSERT_NE(guide(), nullptr);
    EXPECT_TRUE(guide()->isShowHand());
    const engine::Node* big = hudNode("bigSkill_btn");
    const engine::Vec2 centre = big->convertToWorldSpace(
        engine::Vec2(big->getContentSize().width / 2, big->getContentSize().height / 2));
    EXPECT_NEAR(guide()->getTargetCentre().x, centre.x, 0.01);
    EXPECT_NEAR(guide()->getTargetCentre().y, centre.y, 0.01);
}

TEST_F(TutorialBattleTest, APropAt2050ShowsTheSkillsAndGivesAChargeOnlyWhenThereIsNone) {
    // With no charge the hero is given one; with two he keeps two and gets no third.
    for (int existing : {0, 2}) {
        SCOPED_TRACE(existing);
        if (!battle_) start(2050);
        UserData* user = UserData::getInstance();
        user->setNewbieGuideCnt(2050);
        // The pass before leaves a charge behind, so the count is cleared before this pass sets
        // its own.
        user->clearSkillCntByType(2);
        if (existing) user->addSkillCntByType(2, existing);
        // The wave hides the skill buttons again, which the second pass needs because the first
        // one ended with them showing.
        wave(0);
        EXPECT_FALSE(hudNode("skill1_btn")->isVisible());
        EXPECT_FALSE(hudNode("skill2_btn")->isVisible());
        prop(3);
        EXPECT_EQ(count(), 2060);
        EXPECT_TRUE(hudNode("skill1_btn")->isVisible());
        EXPECT_TRUE(hudNode("skill2_btn")->isVisible());
        EXPECT_EQ(user->getSkillCntByType(2), existing ? existing : 1);
    }
}

// At 2050 the pilot fetches a type-3 or type-4 pick-up; a pick-up of another type is left.
TEST_F(TutorialBattleTest, ThePilotDragsTheHeroToThePickUpTheStepWaitsFor) {
    start(2050);
    // Puts a pick-up into the battle by hand: it needs both a place on the actor layer and an
    // entry in energyBlocks. retain() adds a reference besides the layer's, so the block outlives
    // being taken off the layer.
    auto drop = [this](int type, engine::Vec2 at) {
        game::EnergyBlock* block = game::EnergyBlock::create(type);
        block->setPosition(at);
        battle_->actorLayer->addChild(block, 1);
        block->retain();
        battle_->energyBlocks.push_back(block);
    };
    const engine::Size visible = engine::Runtime::getInstance()->getVisibleSize();
    drop(1, engine::Vec2(visible.width - 200, visible.height - 150));
    engine::Runtime::getInstance()->getRunningScene()->addChild(autoplay::Pilot::create());
    // Ten seconds, ample time for a drag, so an unchanged step means that the type-1 pick-up did
    // not count.
    frames(600);
    EXPECT_EQ(count(), 2050) << "a type-1 pick-up does not move the step on";
    drop(3, engine::Vec2(visible.width - 200, 150));
    // Left alone, its bouncing would bring it to the hero only after about eleven seconds.
    frames(60 * 3);
    EXPECT_EQ(count(), 2060);
}

TEST_F(TutorialBattleTest, SkippingAt1030StartsTheNextChapterWithoutTheTrialHeroOnTheHub) {
    start(1030);
    ASSERT_NE(guide(), nullptr);
    engine::Node* talk = guide()->getChildByName("guildTalk");
    ASSERT_NE(talk, nullptr);
    engine::Node* skip = BaseUI::seekNodeByName(talk, "skip_btn");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->isVisible());
    // The button's middle is converted from its own coordinates to world ones, because touches are
    // dispatched in world coordinates.
    tapAt(skip->convertToWorldSpace(
        engine::Vec2(skip->getContentSize().width / 2, skip->getContentSize().height / 2)));
    // Skipping passes over the rest of the chapter, from 1030 straight to 2010. That step is
    // framed on screen 3, the one the log line names.
    EXPECT_EQ(count(), 2010);
    // start() had set a trial hero, so null here shows that skipping took him away.
    EXPECT_EQ(UserData::getInstance()->getTrialHero(), nullptr);
    EXPECT_EQ(countLog("SceneDef->3"), 1);
}

}  // namespace
