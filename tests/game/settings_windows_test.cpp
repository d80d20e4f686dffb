// The settings window in a battle and on the hub, its music and sound pairs, the about and
// quit windows it leads to, the feedback form and its host answers, and the desktop host's
// answers to the quit dialog and to feedback.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "bridge/HostEntry.h"
#include "bridge/HostSettings.h"
#include "common/JniUtil.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "game/BattleFixture.h"
#include "game/WindowFixture.h"
#include "host/DesktopHost.h"
#include "sound/SoundMgr.h"
#include "support/SingletonSwap.h"

namespace {

using windowtest::WindowTest;

// Opens the real windows through PublicPopWin, taps their nodes by name and checks the outcome in
// three places: the open windows, the sound switches and the list of recorded host calls. Calls to
// the host are recorded instead of carried out, unless a test puts a desktop host in place.
// Answers from the host travel the other way, through the channel dispatcher, and take effect only
// when it is looped.
class SettingsWindowsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Cleared after the base set-up, so that the exact lists the tests compare hold only calls
        // made by the test itself.
        JniUtil::clearRecordedCalls();
    }
    void TearDown() override {
        // The dispatcher is a singleton; destroying it keeps an answer that was never drained from
        // reaching the next test.
        ChannelMsgDispatcher::destroyInstance();
        JniUtil::clearRecordedCalls();
        WindowTest::TearDown();
    }

    // Returns null if the window didn't open, so callers assert on the result before using it. The
    // window's name is spelled exactly as in the string here.
    BaseUI* openSettings(SceneDef def) {
        PublicPopWin::showSetting(def);
        settle();
        return shown("PopSettig");
    }
    // A node that doesn't exist counts as not visible, the same as a hidden one.
    static bool visible(BaseUI* win, const char* name) {
        engine::Node* node = win->getNodeByName(name);
        return node && node->isVisible();
    }
    // Gives false for a missing node or one of another type, so only a true result proves that the
    // box is there.
    static bool selected(BaseUI* win, const char* name) {
        auto* box = dynamic_cast<engine::ui::CheckBox*>(win->getNodeByName(name));
        return box && box->isSelected();
    }
    static std::string text(BaseUI* win, const char* name) {
        auto* t = dynamic_cast<engine::ui::Text*>(win->getNodeByName(name));
        return t ? t->getString() : "<none>";
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on with the field
    // unfilled.
    static void fill(BaseUI* win, const char* name, const std::string& value) {
        auto* input = dynamic_cast<engine::ui::TextInput*>(win->getNodeByName(name));
        ASSERT_NE(input, nullptr) << name;
        input->setString(value);
    }
    // Gives the method names in call order. Arguments are left out; a test that needs them reads
    // the recorded calls directly.
    static std::vector<std::string> hostMethods() {
        std::vector<std::string> methods;
        for (const JniUtil::HostCall& call : JniUtil::recordedCalls())
            methods.push_back(call.method);
        return methods;
    }
    // Runs the dispatcher once, which delivers the host answers waiting in it.
    void drainChannel() { ChannelMsgDispatcher::getInstance()->loop(0.1f); }
};

TEST_F(SettingsWindowsTest, TheButtonsDependOnWhereTheWindowWasOpened) {
    struct Case {
        SceneDef def;
        std::vector<const char*> shownButtons, hiddenButtons;
    };
    // Both scenes use the same window, so each case checks that its own pair of buttons shows and
    // the other scene's pair doesn't.
    const Case cases[] = {
        {BATTLE, {"continue_btn", "exit_btn"}, {"btn_define", "quitOut_btn"}},
        {MAIN, {"btn_define", "quitOut_btn"}, {"continue_btn", "exit_btn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.def);
        BaseUI* win = openSettings(c.def);
        ASSERT_NE(win, nullptr);
        for (const char* name : c.shownButtons) EXPECT_TRUE(visible(win, name)) << name;
        for (const char* name : c.hiddenButtons) EXPECT_FALSE(visible(win, name)) << name;
        win->closePopWin(true);
        // One frame passes after the close, before the next case opens a window of the same name.
        frames(1);
    }
}

TEST_F(SettingsWindowsTest, TheTwoBoxesOfAPairAlwaysDisagreeAndDriveTheirSwitch) {
    // The switches are set before the window opens, because it takes the initial state of its
    // boxes from them.
    SoundMgr::bgMusicEnabled = true;
    SoundMgr::soundEnabled = true;
    BaseUI* win = openSettings(MAIN);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(selected(win, "openCheckBox_1"));
    EXPECT_FALSE(selected(win, "closeCheckBox_1"));

    // A tap on either box of a pair flips both. Tapping the selected "open" box turns the music
    // off and selects "close"; tapping the selected "close" box does the reverse.
    tap(win, "openCheckBox_1");  // unselects it
    EXPECT_FALSE(SoundMgr::bgMusicEnabled);
    EXPECT_FALSE(selected(win, "openCheckBox_1"));
    EXPECT_TRUE(selected(win, "closeCheckBox_1"));

    tap(win, "closeCheckBox_1");  // unselects the off box: music on again
    EXPECT_TRUE(SoundMgr::bgMusicEnabled);
    EXPECT_TRUE(selected(win, "openCheckBox_1"));
    EXPECT_FALSE(selected(win, "closeCheckBox_1"));

    // This time the tap lands on the unselected box of the pair, so both ways of switching off are
    // covered: unselecting "open" and selecting "close".
    tap(win, "closeCheckBox_2");  // selects the sound's off box
    EXPECT_FALSE(SoundMgr::soundEnabled);
    EXPECT_FALSE(selected(win, "openCheckBox_2"));
    EXPECT_TRUE(selected(win, "closeCheckBox_2"));
    tap(win, "openCheckBox_2");
    EXPECT_TRUE(SoundMgr::soundEnabled);
    EXPECT_FALSE(selected(win, "closeCheckBox_2"));
}

TEST_F(SettingsWindowsTest, OpeningWithMusicOffShowsItOffAndStartsNoMusic) {
    SoundMgr::bgMusicEnabled = false;
    // A track name is set so that there would be something to play. The id staying invalid shows
    // that setting up the boxes didn't start it.
    SoundMgr::bgMusicName = "main-loop";
    BaseUI* win = openSettings(MAIN);
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(selected(win, "closeCheckBox_1"));
    EXPECT_FALSE(selected(win, "openCheckBox_1"));
    EXPECT_EQ(SoundMgr::bgMusicId, engine::AudioEngine::kInvalidId);
}

TEST_F(SettingsWindowsTest, ContinueClosesTheWindowAndExitLeavesForTheHub) {
    BaseUI* win = openSettings(BATTLE);
    ASSERT_NE(win, nullptr);
    tap(win, "continue_btn");
    EXPECT_EQ(shown("PopSettig"), nullptr);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    EXPECT_EQ(closes_, 1);

    // Leaving needs a battle to leave, so the battle scene is loaded first; otherwise ending up on
    // the hub would prove nothing.
    SceneLoader::loadScene(BATTLE, engine::Value());
    frames(2);
    openScreen();
    win = openSettings(BATTLE);
    ASSERT_NE(win, nullptr);
    tap(win, "exit_btn");
    frames(2);
    EXPECT_EQ(currentDef(), MAIN);
}

TEST_F(SettingsWindowsTest, AboutReplacesTheSettingsAndShowsNameAndVersion) {
    BaseUI* win = openSettings(MAIN);
    ASSERT_NE(win, nullptr);
    // Both windows have a button of this name: in the settings it opens the about window, and in
    // the about window it closes that window.
    tap(win, "btn_define");
    EXPECT_EQ(shown("PopSettig"), nullptr);
    BaseUI* about = shown("PopAboutUs");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(text(about, "gName"), "Blazewing: Sky Raid");
    EXPECT_EQ(text(about, "gVersion"), "0.1");
    // The new window is given time to finish opening before it is tapped.
    settle();
    tap(about, "btn_define");
    EXPECT_EQ(shown("PopAboutUs"), nullptr);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(SettingsWindowsTest, QuitOpensOverTheSettingsAndAsksTheHostOnce) {
    BaseUI* win = openSettings(MAIN);
    ASSERT_NE(win, nullptr);
    // Unlike the about window, the quit window leaves the settings open beneath it, so going back
    // returns to them.
    tap(win, "quitOut_btn");
    settle();
    BaseUI* quit = shown("PopQuitOut");
    ASSERT_NE(quit, nullptr);
    EXPECT_NE(shown("PopSettig"), nullptr) << "the settings stay beneath";
    tap(quit, "btn_quit");
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"showQuitDialog"});
    EXPECT_NE(shown("PopQuitOut"), nullptr) << "the host ends the app; the window stays";
    tap(quit, "btn_back");
    EXPECT_EQ(shown("PopQuitOut"), nullptr);
    EXPECT_NE(shown("PopSettig"), nullptr);
}

TEST_F(SettingsWindowsTest, BackOnTheHubSavesAndItsQuitWindowCallsTheHostOnce) {
    BaseUI* hubUI = BaseUI::create();
    layer_->addChild(hubUI);
    // The Back key reaches this UI only after its keyboard listener has been set up.
    hubUI->intiKeyBoardListner();
    const int saves = UserData::getInstance()->getSaveCount();
    // Press and release are both sent, and together they must cause one save, not two.
    hub()->dispatchKey(engine::KeyCode::Back, true);
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_EQ(UserData::getInstance()->getSaveCount(), saves + 1);
    settle();
    BaseUI* quit = shown("PopQuitOut");
    ASSERT_NE(quit, nullptr);
    tap(quit, "btn_quit");
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"showQuitDialog"});
}

TEST_F(SettingsWindowsTest, FeedbackIsCheckedBeforeItGoesToTheHost) {
    struct Case {
        const char* what;
        std::string advice, phone;
        std::vector<std::string> calls;
        std::string tip;
    };
    // Only the complete form reaches the host. Each empty field has its own tip, and the form
    // stays open in all three cases.
    const Case cases[] = {
        {"filled", "More levels", "5550100", {"clickFeedback"}, ""},
        {"advice empty", "", "5550100", {}, BaseUI::GBKToUTF8("FeedbackStatus3")},
        {"phone empty", "More levels", "", {}, BaseUI::GBKToUTF8("FeedbackStatus4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Calls from the case before would otherwise be counted in this one.
        JniUtil::clearRecordedCalls();
        PublicPopWin::showFeedback();
        settle();
        BaseUI* win = shown("PopZiXun");
        ASSERT_NE(win, nullptr);
        fill(win, "inputTxt_advice", c.advice);
        fill(win, "inputTxt_telNum", c.phone);
        tap(win, "btn_tiJiao");
        EXPECT_EQ(hostMethods(), c.calls);
        if (!c.calls.empty()) {
            const JniUtil::HostCall call = JniUtil::recordedCalls().front();
            // The host receives the phone number first and the advice second.
            EXPECT_EQ(call.texts, (std::vector<std::string>{c.phone, c.advice}));
        }
        // The tip's text lies three levels down: the tip node, its label, then the text. If no tip
        // is on screen the string stays empty, which is what the filled case expects.
        std::string tip;
        for (engine::Node* child : layer_->getChildren())
            if (child && child->getName() == "Ani_fontTips")
                if (engine::Node* label = child->getChildByName("label"))
                    if (auto* t =
                            dynamic_cast<engine::ui::Text*>(label->getChildByName("txt_tips")))
                        tip = t->getString();
        EXPECT_EQ(tip, c.tip);
        EXPECT_NE(shown("PopZiXun"), nullptr) << "the window waits for the host";
        win->closePopWin(true);
        // A tip still on the layer would be picked up by the next case's search, so it is given
        // time to leave.
        frames(120);  // the tip floats away
    }
}

TEST_F(SettingsWindowsTest, TheFormShowsTheMailboxAndClosesOnlyOnStatusOne) {
    // Set before the form opens, since the form shows the mailbox known at that time.
    HostSettings::setMailbox("help@blazewing.example");
    PublicPopWin::showFeedback();
    settle();
    BaseUI* win = shown("PopZiXun");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(text(win, "txt_mail"), "help@blazewing.example");
    // A status is only queued by this call; the form reacts when the channel is drained. Status 0
    // leaves it open and 1 closes it.
    HostEntry::setFeedbackStatus(0);
    drainChannel();
    EXPECT_NE(shown("PopZiXun"), nullptr);
    HostEntry::setFeedbackStatus(1);
    drainChannel();
    EXPECT_EQ(shown("PopZiXun"), nullptr);
    EXPECT_EQ(closes_, 1);
    // The pointer from before the close is used again, to show that the form's buttons no longer
    // do anything once it has closed.
    tap(win, "btn_QQ");
    EXPECT_TRUE(hostMethods().empty()) << "a closed form calls nothing";
}

TEST_F(SettingsWindowsTest, TheConsultButtonsCallTheHost) {
    PublicPopWin::showFeedback();
    settle();
    BaseUI* win = shown("PopZiXun");
    ASSERT_NE(win, nullptr);
    tap(win, "btn_QQ");
    tap(win, "btn_telphone");
    EXPECT_EQ(hostMethods(), (std::vector<std::string>{"clickConsult", "clickPhoneConsult"}));
}

TEST_F(SettingsWindowsTest, TheDesktopHostEndsTheRunOnQuitAndAcceptsFeedbackOnALaterFrame) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    {
        // While this object lives it takes the host calls in place of the recorder. The enclosing
        // block ends its life, and the check after the block shows that recording has resumed.
        host::DesktopHost desktop(*runtime);
        PublicPopWin::showFeedback();
        settle();
        BaseUI* win = shown("PopZiXun");
        ASSERT_NE(win, nullptr);
        fill(win, "inputTxt_advice", "More levels");
        fill(win, "inputTxt_telNum", "5550100");
        tap(win, "btn_tiJiao");
        EXPECT_NE(shown("PopZiXun"), nullptr) << "answered later, not inside the call";
        // The host's answer waits in the channel, so the form closes here and not during the tap.
        drainChannel();
        EXPECT_EQ(shown("PopZiXun"), nullptr);

        EXPECT_FALSE(runtime->isEndRequested());
        // For the desktop host the quit dialog means ending the run, so the request flag goes from
        // false to true within this call.
        JniUtil::showDialog();
        EXPECT_TRUE(runtime->isEndRequested());
        // Each host call is logged as the method name with its JNI signature, followed by the
        // arguments in quotes. The counts of 1 show that neither call was made twice.
        EXPECT_EQ(countLog("host call: showQuitDialog()V"), 1);
        EXPECT_EQ(countLog("host call: clickFeedback(Ljava/lang/String;Ljava/lang/String;)V "
                           "\"5550100\" \"More levels\""),
                  1);
        EXPECT_TRUE(JniUtil::recordedCalls().empty())
            << "the desktop host answers; nothing is recorded";
    }
    JniUtil::clickQQConsult();
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"clickConsult"})
        << "the recording host is back";
}

// With the tutorial finished, the pilot on the hub opens the settings, turns the music off
// and on, visits the about window, opens the settings again and quits through the quit window.
TEST_F(SettingsWindowsTest, ThePilotWalksThroughTheSettingsAndQuits) {
    SceneLoader::loadScene(MAIN, engine::Value());
    frames(2);
    openScreen();
    layer_->setTag(MAIN);
    // The loop below stops at the first recorded host call, so the list has to be empty at the
    // start.
    JniUtil::clearRecordedCalls();
    UserData::getInstance()->setNewbieGuideCnt(9999);
    SoundMgr::bgMusicEnabled = true;
    BaseUI* hubUI = BaseUI::create();
    layer_->addChild(hubUI);
    // The hub's settings button is made by hand, with the name, size and touch handling that let
    // it be found and tapped. It opens the settings only when the touch ends.
    auto* setting = engine::ui::Button::create();
    setting->setName("btn_setting");
    setting->setContentSize(engine::Size(80, 80));
    setting->setPosition(engine::Vec2(100, 650));
    setting->setTouchEnabled(true);
    setting->addTouchEventListener([](engine::Ref*, engine::ui::TouchEventType type) {
        if (type == engine::ui::TouchEventType::Ended) PublicPopWin::showSetting(MAIN);
    });
    hubUI->addChild(setting);
    ASSERT_NE(autoplay::Pilot::start(), nullptr);

    std::vector<std::string> seen;  // what changed, in order
    std::string shownBefore;
    bool musicBefore = SoundMgr::bgMusicEnabled;
    // Runs until the pilot's quit reaches the host, or for at most 3600 frames, so a pilot that
    // gets stuck fails the comparison instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 && hostMethods().empty(); ++frame) {
        frames(1);
        std::string shownNow;
        for (BaseUI* win : PublicPopWin::openWins) shownNow += win->getName() + " ";
        // An entry is added only when something differs from the frame before, so the list doesn't
        // depend on how long the pilot waits between taps. Within one frame a window change is
        // listed before a music change.
        if (shownNow != shownBefore) seen.push_back("[" + shownNow + "]");
        shownBefore = shownNow;
        if (SoundMgr::bgMusicEnabled != musicBefore)
            seen.push_back(SoundMgr::bgMusicEnabled ? "music on" : "music off");
        musicBefore = SoundMgr::bgMusicEnabled;
    }
    // Every window name is followed by a space. There is no "[]" between the settings and the
    // about window, because one replaces the other within a frame; the "[]" after it is the bare
    // hub before the settings open again.
    const std::vector<std::string> expected = {
        "[PopSettig ]",           "music off", "music on", "[PopAboutUs ]", "[]", "[PopSettig ]",
        "[PopSettig PopQuitOut ]"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(hostMethods(), std::vector<std::string>{"showQuitDialog"});
}

// ---- in a battle --------------------------------------------------------------------------------

class SettingsInBattleTest : public battletest::BattleTest {
  protected:
    // Starts a real battle on the trial level. The order matters: folders and table rows first,
    // then the Sys that reads them, then the trial hero, and last the scene that uses them all.
    void SetUp() override {
        BattleTest::SetUp();
        // Links the real interface folders into the test's content folder, so the windows load
        // their true layouts while the tables stay the test's own.
        for (const char* folder : {"blazewingUI", "ui", "about"})
            std::filesystem::create_directory_symlink(
                std::filesystem::path(BW_CONTENT_DIR) / folder, content_.str() + folder);
        addRow("sys_maps.xml", engine::ValueMap{{"id", kTrialLevel}, {"areaId", 1}, {"bossId", 0}});
        addRow("sys_teams.xml", engine::ValueMap{{"id", 1},
                                                 {"mapId", kTrialLevel},
                                                 {"waveId", 0},
                                                 {"enemyId", battletest::kMonster},
                                                 {"birthpointx", 9},
                                                 {"birthpointy", 3},
                                                 {"stay", 1000},
                                                 {"delay", 100}});
        engine::Files::instance().addSearchPath("blazewingUI");
        // The loader keeps its own copy of the tables, taken at this point, so rows added later
        // would not be seen. A table that isn't there loads as empty.
        bwtest::installSingleton<Sys>(Sys::load([t = tables_](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? engine::ValueList{} : it->second;
        }));
        UserData::getInstance()->setTrialHero(battletest::kHero);
        engine::Runtime::getInstance()->runWithScene(game::Scene::createScene(kTrialLevel, 0));
        battle_ = game::Scene::getInstance();
        frames(100);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the HUD
        // without checking it again.
        ASSERT_NE(battle_->hud, nullptr);
    }
    // Sends a press and a release with the same touch id at the node's centre, converted to world
    // space. This goes through the event hub, as a real touch would.
    void tapNode(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        const engine::Vec2 at = node->convertToWorldSpace(
            engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
        engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
        hub->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, at);
        hub->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, at);
    }
    // Looks the window up under the battle's UI layer each time, so null means that it isn't open
    // there.
    BaseUI* settings() const {
        return dynamic_cast<BaseUI*>(battle_->uiLayer->getChildByName("PopSettig"));
    }
    static constexpr int kTrialLevel = 150;
};

TEST_F(SettingsInBattleTest, ThePauseButtonsMenuContinuesTheBattleOnceNoWindowIsOpen) {
    tapNode(battle_->hudNode("stop_btn"));
    ASSERT_NE(settings(), nullptr);
    EXPECT_TRUE(battle_->isPaused());
    // The window gets some frames to open before its button is tapped.
    frames(15);
    tapNode(settings()->getNodeByName("continue_btn"));
    EXPECT_EQ(settings(), nullptr);
    // Both checks follow the tap directly: closing the last window and resuming the battle happen
    // without a further frame.
    EXPECT_FALSE(battle_->isPaused());
}

TEST_F(SettingsInBattleTest, LeavingTheTrialLevelGoesToTheHubWithoutTheTrialHero) {
    tapNode(battle_->hudNode("stop_btn"));
    ASSERT_NE(settings(), nullptr);
    frames(15);
    tapNode(settings()->getNodeByName("exit_btn"));
    EXPECT_EQ(countLog("SceneDef->3"), 1);
    // The navigator replaces the battle; the battle takes its trial hero with it.
    battle_ = nullptr;
    // Running an empty scene here ends the battle. The fixture's pointer is cleared beforehand,
    // since the battle it points to doesn't outlive the change.
    engine::Runtime::getInstance()->runWithScene(engine::Scene::create());
    frames(2);
    // The trial hero set in SetUp must not stay in the user data once its battle is gone.
    EXPECT_EQ(UserData::getInstance()->getTrialHero(), nullptr);
}

}  // namespace
