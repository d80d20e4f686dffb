// The screen navigator: which screen each request shows, the Back history, music, the common
// UI slot, cache purges, pop-up registry and saves; and the launch sequence around it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "common/SysDef.h"
#include "engine/app/View.h"
#include "engine/render/Caches.h"
#include "engine/sched/Scheduler.h"
#include "game/GameTestSupport.h"
#include "loading/Autoplay.h"
#include "loading/Loading.h"
#include "player/UserData.h"
#include "ui/SceneLoader.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Builds the parameter map the navigator hands on with a screen. The two keys are the ones read
// back through getCurParam(); a screen without a level is requested with an empty Value, which
// reads back as null.
Value level(int id, int difficulty) {
    return Value(ValueMap{{"id", id}, {"difficulty", difficulty}});
}

// Fixture for driving the navigator by hand: a stub factory gives each screen a name built from
// its SceneDef number, a registered purger counts cache purges, and launch(), go() and back() run
// enough frames for a change to finish. Tests then read the navigator's state directly. launch(),
// or an AppDelegate launch followed by two frames, has to come before go() and back(), because
// requests made before the first screen shows are dropped.
class NavigatorTest : public gametest::GameTest {
  protected:
    // The base set-up comes first, since the content added here goes into the fixture it prepares.
    // Both tracks are in place before a launch because tests expect a valid music id on menu and
    // battle screens alike.
    void SetUp() override {
        GameTest::SetUp();
        content_.addSound("bgm_main", gametest::kLongTone);
        content_.addSound("bgm_battle", gametest::kLongTone);
        // The callback captures this fixture, so the returned handle is kept for TearDown() to
        // unregister it. Left registered, it would write to purges_ after the fixture is gone.
        purger_ = engine::registerCachePurger([this] { ++purges_; });
        // Plain screens named after their SceneDef, so the navigator's own moves are what
        // the tests see (the real loading screen changes screens by itself).
        SceneLoader::setScreenFactory([](SceneDef def, const Value&) {
            engine::Scene* scene = engine::Scene::create();
            scene->setName("SceneDef " + std::to_string(def));
            return scene;
        });
    }
    // The factory and the purger are registered outside the fixture and would outlive it. A null
    // factory brings back the game's own screens. Both are undone before the base class tears down
    // the rest.
    void TearDown() override {
        SceneLoader::setScreenFactory(nullptr);
        engine::unregisterCachePurger(purger_);
        GameTest::TearDown();
    }

    // Runs the base scene and lets it show the first screen.
    void launch() {
        // The base scene stays at the bottom of the stack and pushes the first screen on top of
        // it, which is why a settled navigator shows a scene count of 2.
        engine::Runtime::getInstance()->runWithScene(SceneLoader::createScene());
        frames(2);
    }
    // A change takes two frames: the pop, then the push made by the base scene's entry.
    void go(SceneDef def, const Value& param = Value()) {
        SceneLoader::loadScene(def, param);
        frames(2);
    }
    void back() {
        SceneLoader::returnPrevScene();
        frames(2);
    }

    // Reads the static instance without a null check, so the helpers built on it may be called
    // only once the base scene has been created.
    SceneLoader* nav() const { return SceneLoader::_instance; }
    // Gives an empty string when no scene runs, so a missing screen fails a name comparison
    // instead of crashing the test.
    std::string screenName() const {
        engine::Scene* running = engine::Runtime::getInstance()->getRunningScene();
        return running ? running->getName() : "";
    }
    // Copies the entries to plain ints, oldest first, so that they compare with a literal list
    // such as {MAIN, MAP_SELECT}.
    std::vector<int> history() const {
        std::vector<int> defs;
        for (SceneDef d : nav()->getHistoryDefs()) defs.push_back(d);
        return defs;
    }
    int saves() const { return UserData::getInstance()->getSaveCount(); }

    int purger_ = 0;
    // A running total. Tests take its value before a change and look at the difference, so purges
    // from launch or earlier steps do not count.
    int purges_ = 0;
};

// The name "SceneDef 1" ties the enum to the stub factory: LOADING has the number 1. The start-up
// loading screen gets a null parameter, whereas one shown on the way to a battle carries the
// level.
TEST_F(NavigatorTest, FirstScreenIsStartUpLoadingWithMenuMusic) {
    launch();
    EXPECT_EQ(nav()->getCurDef(), LOADING);
    EXPECT_TRUE(nav()->getCurParam().isNull());
    EXPECT_EQ(screenName(), "SceneDef 1");
    EXPECT_EQ(engine::Runtime::getInstance()->getSceneCount(), 2u);
    EXPECT_EQ(SoundMgr::bgMusicName, "bgm_main");
    EXPECT_TRUE(engine::AudioEngine::instance().isPlaying(SoundMgr::bgMusicId));
    EXPECT_EQ(SceneLoader::getCommonUI(), nullptr);
}

TEST_F(NavigatorTest, GameFactoryShowsTheLoadingScreenForLoading) {
    // Drops the stub set in SetUp() before launching, so the real loading screen is built. It is
    // found by its tag as a child of the running scene, and its map id is 0 because the start-up
    // request carries no level.
    SceneLoader::setScreenFactory(nullptr);
    launch();
    engine::Scene* running = engine::Runtime::getInstance()->getRunningScene();
    ASSERT_NE(running, nullptr);
    auto* loading = dynamic_cast<Loading*>(running->getChildByTag(Loading::kTag));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getMapId(), 0);
    EXPECT_EQ(nav()->getCurDef(), LOADING);
}

TEST_F(NavigatorTest, RequestBeforeTheFirstScreenIsIgnored) {
    // launch() is not used here: it would run two frames and show the first screen, and the two
    // requests below have to arrive before that.
    engine::Runtime::getInstance()->runWithScene(SceneLoader::createScene());
    const int before = saves();
    SceneLoader::loadScene(MAIN, Value());
    SceneLoader::returnPrevScene();
    frames(3);
    EXPECT_EQ(nav()->getCurDef(), LOADING);
    EXPECT_EQ(saves(), before);
    // A log line for MAIN exists although LOADING stays on screen and nothing is saved, so that
    // line alone does not prove that a change took place.
    EXPECT_EQ(countLog("SceneDef->3"), 1);
}

// One road through the screens, step by step: what is shown, with which level, and what
// Back would lead to.
TEST_F(NavigatorTest, ScreensAndHistoryAlongTheRoadIntoABattleAndBack) {
    // One row of the road. For Back steps def and param are ignored, so MAIN and an empty Value
    // merely fill the places; shown, levelId, history and music describe the state after the step.
    struct Step {
        enum Kind { Load, Back } kind;
        SceneDef def;
        Value param;
        SceneDef shown;
        int levelId;  // -1: the parameter is null
        std::vector<int> history;
        const char* music;
    };
    const Value lvl = level(5, 1);
    // LOADING leaves no history entry: the change from it to MAIN keeps the history empty, and the
    // later one from it to BATTLE adds nothing. Leaving BATTLE_PREPARE for the battle's loading
    // screen does add an entry, so Back from the battle finds {MAIN, MAP_SELECT, BATTLE_PREPARE},
    // takes the last one with its level 5, and leaves {MAIN, MAP_SELECT}.
    const std::vector<Step> road = {
        {Step::Load, MAIN, Value(), MAIN, -1, {}, "bgm_main"},
        {Step::Load, MAP_SELECT, Value(), MAP_SELECT, -1, {MAIN}, "bgm_main"},
        {Step::Load, BATTLE_PREPARE, lvl, BATTLE_PREPARE, 5, {MAIN, MAP_SELECT}, "bgm_main"},
        // Asked for from the hero screen, BATTLE shows the loading screen first.
        {Step::Load, BATTLE, lvl, LOADING, 5, {MAIN, MAP_SELECT, BATTLE_PREPARE}, "bgm_main"},
        {Step::Load, BATTLE, lvl, BATTLE, 5, {MAIN, MAP_SELECT, BATTLE_PREPARE}, "bgm_battle"},
        {Step::Back, MAIN, Value(), BATTLE_PREPARE, 5, {MAIN, MAP_SELECT}, "bgm_main"},
        {Step::Load, BATTLE, lvl, LOADING, 5, {MAIN, MAP_SELECT, BATTLE_PREPARE}, "bgm_main"},
        {Step::Load, BATTLE, lvl, BATTLE, 5, {MAIN, MAP_SELECT, BATTLE_PREPARE}, "bgm_battle"},
        {Step::Back, MAIN, Value(), BATTLE_PREPARE, 5, {MAIN, MAP_SELECT}, "bgm_main"},
        {Step::Back, MAIN, Value(), MAP_SELECT, -1, {MAIN}, "bgm_main"},
        // Returning to a MAIN entry empties the history.
        {Step::Back, MAIN, Value(), MAIN, -1, {}, "bgm_main"},
        // Back with nothing to go back to shows the hub.
        {Step::Back, MAIN, Value(), MAIN, -1, {MAIN}, "bgm_main"},
    };
    launch();
    // The rows share one navigator and build on each other, so adding, removing or moving a row
    // changes the expected history of those after it. The trace names the failing step by its
    // index.
    for (std::size_t i = 0; i < road.size(); ++i) {
        const Step& s = road[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (s.kind == Step::Load)
            go(s.def, s.param);
        else
            back();
        EXPECT_EQ(nav()->getCurDef(), s.shown);
        EXPECT_EQ(screenName(), "SceneDef " + std::to_string(s.shown));
        // The count stays at 2 after each step, so a change replaces the screen above the base
        // scene instead of piling another on top.
        EXPECT_EQ(engine::Runtime::getInstance()->getSceneCount(), 2u);
        if (s.levelId < 0) {
            EXPECT_TRUE(nav()->getCurParam().isNull());
        } else {
            EXPECT_EQ(nav()->getCurParam().get("id").asInt(), s.levelId);
            EXPECT_EQ(nav()->getCurParam().get("difficulty").asInt(), 1);
        }
        EXPECT_EQ(history(), s.history);
        EXPECT_EQ(SoundMgr::bgMusicName, s.music);
        EXPECT_NE(SoundMgr::bgMusicId, engine::AudioEngine::kInvalidId);
    }
}

// A change to MAIN throws away the older entries and keeps one for the screen just left. After
// MAP_SELECT, RUNES and WEAPON the history is {WEAPON}. After a battle it is {MAIN}, so Back
// cannot lead into a finished battle.
TEST_F(NavigatorTest, ChangeToMainLeavesOneHistoryEntry) {
    struct Case {
        std::vector<SceneDef> before;  // screens shown in turn before the change to MAIN
        int expectedEntry;
    };
    // BATTLE stands twice in the second row because the first request shows the loading screen and
    // the second one the battle itself.
    const std::vector<Case> cases = {
        {{MAP_SELECT, RUNES, WEAPON}, WEAPON},
        {{MAP_SELECT, BATTLE, BATTLE}, MAIN},  // leaving a battle leads Back to the hub
        {{ROLE_INFO}, ROLE_INFO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("last screen " + std::to_string(c.before.back()));
        launch();
        for (SceneDef def : c.before) go(def, level(3, 0));
        go(MAIN);
        EXPECT_EQ(history(), std::vector<int>{c.expectedEntry});
        // Compares two truths: the entry's parameter is null exactly when the entry is MAIN. The
        // other entries keep the level(3, 0) their screen was shown with.
        EXPECT_TRUE(nav()->getHistoryParams().at(0).isNull() == (c.expectedEntry == MAIN));
        // Ends this case's runtime so that the next launch() starts from an empty history.
        engine::Runtime::destroyInstance();
    }
}

TEST_F(NavigatorTest, ScreensWithoutAScreenOfTheirOwnShowAnEmptySceneWithoutMusicChange) {
    launch();
    go(MAP_SELECT);
    // The cast reaches a SceneDef value by number. The stub scene has no children of its own, so
    // the zero count below shows that nothing was added to it, and Back still finds MAP_SELECT in
    // the history.
    go(static_cast<SceneDef>(8));
    EXPECT_EQ(nav()->getCurDef(), 8);
    EXPECT_EQ(screenName(), "SceneDef 8");
    EXPECT_EQ(nav()->getCurrentScreen()->getChildrenCount(), 0u);
    back();
    EXPECT_EQ(nav()->getCurDef(), MAP_SELECT);
}

// Coming from LOADING, MAP_SELECT leaves the history empty and RUNES then makes it {MAP_SELECT}.
// The first Back uses up that entry without a log line, so the count for 4 stays at 1; the second
// finds nothing and becomes an ordinary change to MAIN.
TEST_F(NavigatorTest, EveryChangeLogsItsSceneDef) {
    launch();
    go(MAP_SELECT);
    go(RUNES);
    back();  // Back to a history entry does not go through a logged change
    back();  // empty history: a change to MAIN
    EXPECT_EQ(countLog("SceneDef->4"), 1);
    EXPECT_EQ(countLog("SceneDef->9"), 1);
    EXPECT_EQ(countLog("SceneDef->3"), 1);
}

// The road goes on through the battle; it ends at the screen shown after the pilot has
// answered the battle's victory or defeat window.
TEST_F(NavigatorTest, TheAutoplaysRoadGoesOnThroughTheBattleAndEndsAtTheScreenAfterIt) {
    // Both settings go through the same steps with the same expectations: the bookkeeping of the
    // road's end does not depend on the autoplay being switched on.
    for (const bool autoplay : {false, true}) {
        SCOPED_TRACE(autoplay ? "autoplay" : "no autoplay");
        engine::Runtime::getInstance()->setSetting("autoplay", autoplay ? "1" : "0");
        launch();
        go(MAIN);
        go(BATTLE, level(2, 0));  // the level's loading screen first
        EXPECT_FALSE(Autoplay::hasRoadEnded());
        // go() would run both frames at once. Asking directly allows a look at the state between
        // the pop of the loading screen and the push of the battle screen.
        SceneLoader::loadScene(BATTLE, level(2, 0));
        frames(1);  // the loading screen goes; the battle screen is asked for
        EXPECT_NE(screenName(), "SceneDef 2");
        EXPECT_FALSE(Autoplay::hasRoadEnded()) << "the battle screen has not run yet";
        frames(1);
        EXPECT_EQ(screenName(), "SceneDef 2");
        EXPECT_FALSE(Autoplay::hasRoadEnded());
        EXPECT_EQ(countLog("autoplay: the road ends at the battle screen"), 0);
        // Once the pilot has confirmed the battle's last window, the next screen ends it.
        const std::string ended =
            "autoplay: the road ends at SceneDef 3 after the victory window of battle 2";
        // The line is counted as a difference because both passes of the loop write the same text,
        // and the second may still find the first one's.
        const int before = countLog(ended);
        // This call just arms the end. The road counts as ended when the next screen is shown,
        // here MAIN, and the log line names that screen.
        Autoplay::endAtNextScreen("the victory window of battle 2");
        EXPECT_FALSE(Autoplay::hasRoadEnded());
        go(MAIN);
        EXPECT_TRUE(Autoplay::hasRoadEnded());
        EXPECT_EQ(countLog(ended), before + 1);
        // A further screen after the end must not be reported as another end, so no line for
        // SceneDef 4 may appear.
        go(MAP_SELECT);
        EXPECT_EQ(countLog("autoplay: the road ends at SceneDef 4 after the victory window of "
                           "battle 2"),
                  0);
        engine::Runtime::destroyInstance();
    }
}

TEST_F(NavigatorTest, CommonUIHiddenOnLoadingAndBattleOnly) {
    launch();
    // The test keeps its own reference to the bar, so its visibility and parent can still be read
    // after another node has taken the slot.
    engine::RefPtr<engine::Node> bar(engine::Node::create());
    SceneLoader::setCommonUI(bar.get());
    ASSERT_EQ(SceneLoader::getCommonUI(), bar.get());
    // The first BATTLE visit shows the loading screen and the second the battle; the bar is hidden
    // on both. The screens between and after them check that it comes back each time.
    const std::vector<std::pair<SceneDef, bool>> visits = {
        {MAIN, true},    {MAP_SELECT, true}, {BATTLE_PREPARE, true},
        {BATTLE, false}, {BATTLE, false},    {WEAPON, true},
        {RUNES, true},   {LOADING, false},   {ROLE_SKILL, true},
    };
    for (const auto& [def, visible] : visits) {
        go(def, level(2, 0));
        EXPECT_EQ(bar->isVisible(), visible)
            << "after a change to " << def << " showing " << nav()->getCurDef();
    }
    // The slot holds one node; null only removes it.
    engine::Node* other = engine::Node::create();
    SceneLoader::setCommonUI(other);
    EXPECT_EQ(bar->getParent(), nullptr);
    EXPECT_EQ(SceneLoader::getCommonUI(), other);
    SceneLoader::setCommonUI(nullptr);
    EXPECT_EQ(SceneLoader::getCommonUI(), nullptr);
}

TEST_F(NavigatorTest, CachesPurgedOnEveryChangeExceptIntoBattleAndNeverOnBack) {
    launch();
    struct Case {
        SceneDef def;
        int purges;
    };
    // The first BATTLE row shows the loading screen and the second the battle, and neither purges.
    // MAIN, reached from the battle, purges again. Each row is measured from the count just before
    // it.
    const std::vector<Case> changes = {
        {MAP_SELECT, 1}, {BATTLE_PREPARE, 1}, {BATTLE, 0}, {BATTLE, 0}, {MAIN, 1}, {RUNES, 1},
    };
    for (const Case& c : changes) {
        const int before = purges_;
        go(c.def, level(1, 0));
        EXPECT_EQ(purges_ - before, c.purges) << "change to " << c.def;
    }
    const int before = purges_;
    back();
    EXPECT_EQ(purges_, before);
}

// Uses a real AppDelegate instead of launch(), because saving on the way to the background is its
// work. The baseline is taken after the first screen has settled, so saves made during launch do
// not count. Each change, return and move to the background adds exactly one; coming to the
// foreground adds none.
TEST_F(NavigatorTest, SavesOnEveryChangeEveryReturnAndInTheBackground) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(2);
    int expected = saves();
    go(MAP_SELECT);
    EXPECT_EQ(saves(), ++expected);
    go(RUNES);
    EXPECT_EQ(saves(), ++expected);
    back();
    EXPECT_EQ(saves(), ++expected);
    app.applicationDidEnterBackground();
    EXPECT_EQ(saves(), ++expected);
    app.applicationWillEnterForeground();
    EXPECT_EQ(saves(), expected);
}

TEST_F(NavigatorTest, ChangesAndReturnsReleaseTheOpenWindows) {
    launch();
    go(MAIN);
    // The first pass leaves the screen by a change and the second by Back. Both must empty the
    // list of open windows.
    for (int i = 0; i < 2; ++i) {
        engine::RefPtr<BaseUI> window(BaseUI::create());
        frames(1);  // the creation's deferred release is given up
        PublicPopWin::openWins.pushBack(window.get());
        // One reference is the test's and one the list's. It falls to 1 afterwards, which shows
        // that the navigator let go of the list's share and that the window lives on for the test
        // alone.
        ASSERT_EQ(window->referenceCount(), 2u);
        if (i == 0)
            go(MAP_SELECT);
        else
            back();
        EXPECT_TRUE(PublicPopWin::openWins.empty());
        EXPECT_EQ(window->referenceCount(), 1u);
    }
}

TEST_F(NavigatorTest, LaunchSequenceSetsUpTheViewPathsDispatcherAndBaseScene) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::Runtime* runtime = engine::Runtime::getInstance();
    ASSERT_NE(runtime->getView(), nullptr);
    // rfind() from position 0 can match only at the very start, so this checks the title's prefix
    // and leaves the version text open.
    EXPECT_EQ(runtime->getView()->getTitle().rfind("bwskr version: ", 0), 0u);
    EXPECT_EQ(runtime->getView()->getDesignResolution().width, 1334);
    EXPECT_EQ(runtime->getView()->getDesignResolution().height, 750);
    EXPECT_DOUBLE_EQ(runtime->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(runtime->getView()->isStatisticsVisible());
    const engine::View::SurfaceFormat surface = engine::View::getSurfaceFormat();
    // The six channel sizes are put into one list so that a single comparison covers them and a
    // failure prints them together.
    EXPECT_EQ((std::vector<int>{surface.redBits, surface.greenBits, surface.blueBits,
                                surface.alphaBits, surface.depthBits, surface.stencilBits}),
              (std::vector<int>{8, 8, 8, 8, 24, 8}));
    // Compared as a whole list, so the order of the search paths is checked as well as their
    // presence.
    const std::vector<std::string> expectedPaths = {
        "res",    "blazewingUI", "ui/loading",       "res/bgs", "res/hit_effect",
        "demoUI", "scene",       "res/model_shenqi",
    };
    EXPECT_EQ(engine::Files::instance().getSearchPaths(), expectedPaths);
    // The schedule is identified by its key together with its target, so the same key on another
    // object would not satisfy this.
    EXPECT_TRUE(runtime->getScheduler()->isScheduled("ChannelMsgDispatcher::loop",
                                                     ChannelMsgDispatcher::getInstance()));
    frames(2);
    ASSERT_NE(SceneLoader::_instance, nullptr);
    EXPECT_EQ(SceneLoader::_instance->getCurDef(), LOADING);
    EXPECT_EQ(runtime->getNotificationNode()->isRunning(), true);
}

// Going to the background has to stop both the frame loop and the sound, and coming back has to
// restart both. A frame is run before each check, so the state must also hold once the loop has
// been driven.
TEST_F(NavigatorTest, BackgroundStopsFramesAndSoundForegroundRestartsThem) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    frames(2);
    app.applicationDidEnterBackground();
    frames(1);
    EXPECT_FALSE(engine::Runtime::getInstance()->isAnimating());
    EXPECT_TRUE(engine::AudioEngine::instance().isPaused());
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_TRUE(engine::Runtime::getInstance()->isAnimating());
    EXPECT_FALSE(engine::AudioEngine::instance().isPaused());
}

TEST_F(NavigatorTest, DeveloperFileIsReadAtLaunchOnlyWhenAskedFor) {
    // The file is written before the first launch and stays for each pass, so the setting alone
    // decides whether it is read. Just "1" does so; empty and "0" leave the default of false.
    std::ofstream(writable_.str() + "debug_cfg.json") << R"({"skipNewbieGuide": true})";
    for (const char* setting : {"", "0", "1"}) {
        SCOPED_TRACE(std::string("debug_cfg=") + setting);
        // SysDef keeps its values in statics, so each pass starts from the defaults; otherwise a
        // value read in one pass would still show in the next.
        SysDef::resetToDefaults();
        engine::Runtime::getInstance()->setSetting(AppDelegate::kDebugConfigSetting, setting);
        AppDelegate app;
        app.applicationDidFinishLaunching();
        EXPECT_EQ(SysDef::skipNewbieGuide, std::string(setting) == "1");
        engine::Runtime::destroyInstance();
        // The search paths belong to the Files singleton and not to the runtime destroyed above,
        // so they are cleared separately before the next launch sets them up.
        engine::Files::instance().clearSearchPaths();
    }
    // The last pass leaves skipNewbieGuide set to true, which would otherwise carry over into
    // later tests.
    SysDef::resetToDefaults();
}

// The inner block ends the delegate's life before the check. The dispatcher is a singleton that
// can outlive it, so its loop has to be taken off the scheduler by the delegate's destructor.
TEST_F(NavigatorTest, DestroyedDelegateUnschedulesTheDispatcher) {
    {
        AppDelegate app;
        app.applicationDidFinishLaunching();
    }
    EXPECT_FALSE(engine::Runtime::getInstance()->getScheduler()->isScheduled(
        "ChannelMsgDispatcher::loop", ChannelMsgDispatcher::getInstance()));
}

}  // namespace
