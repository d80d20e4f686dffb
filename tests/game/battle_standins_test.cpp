// What the battle calls of windows and dialogues not built yet: the result windows register
// and close at once with their completions, a story dialogue closes on the next frame, and
// the tutorial shows nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/event/EventHub.h"
#include "game/GameTestSupport.h"
#include "game/StoryDialog.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"

namespace {

class BattleStandInsTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Scene* root = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(root);
        popLayer_ = engine::Layer::create();
        root->addChild(popLayer_);
        PublicPopWin::Publiclayer = popLayer_;
        engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
        hub->addCustomListener("POPWIN_CLOSE", [this](engine::CustomEvent&) {
            closes_.push_back(PublicPopWin::openWins.size());
            layerChildren_.push_back(popLayer_->getChildrenCount());
        });
        hub->addCustomListener("POPWIN_OPEN", [this](engine::CustomEvent&) { ++opens_; });
        frames(1);
    }

    engine::Layer* popLayer_ = nullptr;
    // Open windows and pop-up layer children seen at each "POPWIN_CLOSE".
    std::vector<std::size_t> closes_;
    std::vector<std::size_t> layerChildren_;
    int opens_ = 0;
};

TEST_F(BattleStandInsTest, WindowsCloseAtOnceWithTheirCompletions) {
    struct Case {
        const char* what;
        std::function<void(std::function<void()>)> open;
        std::vector<std::string> logged;
        int completions;
    };
    const Case cases[] = {
        {"win", [](auto) { PublicPopWin::showWin(); }, {"PopWin: window not available"}, 0},
        {"fail", [](auto) { PublicPopWin::showFail(); }, {"PopFail: window not available"}, 0},
        {"level up",
         [](auto done) { PublicPopWin::showLevelUp(3, done); },
         {"PopLevelUp 3: window not available"},
         1},
        {"box",
         [](auto done) { PublicPopWin::showBattlegroundBox(500, 7, done); },
         {"PopGiftType_5 500 7: window not available"},
         1},
        {"setting",
         [](auto) { PublicPopWin::showSetting(BATTLE); },
         {"PopSettig 2: window not available"},
         0},
        // Declined: no revive, the defeat window follows.
        {"revive",
         [](auto done) { PublicPopWin::showRevive(done); },
         {"PopRevive: window not available", "PopFail: window not available"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines_.clear();
        closes_.clear();
        layerChildren_.clear();
        int completions = 0;
        c.open([&] { ++completions; });
        EXPECT_EQ(logLines_, c.logged);
        EXPECT_EQ(completions, c.completions);
        // One close per window, each after it left the registry and the pop-up layer.
        EXPECT_EQ(closes_, std::vector<std::size_t>(c.logged.size(), 0));
        EXPECT_EQ(layerChildren_, std::vector<std::size_t>(c.logged.size(), 0));
        EXPECT_TRUE(PublicPopWin::openWins.empty());
        EXPECT_EQ(popLayer_->getChildrenCount(), 0u);
    }
    EXPECT_EQ(opens_, 0);
}

TEST_F(BattleStandInsTest, ALevelUpCompletionCanOpenTheWinWindow) {
    PublicPopWin::showLevelUp(2, [] { PublicPopWin::showWin(); });
    EXPECT_EQ(countLog("PopWin: window not available"), 1);
    EXPECT_EQ(closes_.size(), 2u);
}

TEST_F(BattleStandInsTest, AOneCopyWindowAlreadyShownOpensNothing) {
    for (const char* name : {"PopLevelUp", "PopRevive", "PopGiftType_5"}) {
        engine::Node* shown = engine::Node::create();
        shown->setName(name);
        popLayer_->addChild(shown);
    }
    int completions = 0;
    PublicPopWin::showLevelUp(1, [&] { ++completions; });
    PublicPopWin::showRevive([&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(closes_.empty());
    EXPECT_EQ(countLog("PopFail: window not available"), 0);
    // The treasure box may be open more than once.
    PublicPopWin::showBattlegroundBox(1, 2, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(closes_.size(), 1u);
    EXPECT_EQ(popLayer_->getChildrenCount(), 3u);
}

TEST_F(BattleStandInsTest, WindowsCloseEvenWithoutAPopUpLayer) {
    PublicPopWin::Publiclayer = nullptr;
    int completions = 0;
    PublicPopWin::showLevelUp(4, [&] { ++completions; });
    PublicPopWin::showWin();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(closes_.size(), 2u);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(BattleStandInsTest, StoryDialogueLogsAndClosesOnTheNextFrame) {
    engine::Layer* dialogLayer = engine::Layer::create();
    popLayer_->addChild(dialogLayer);
    int done = 0;
    StoryDialog* dialog = StoryDialog::create(7, [&] { ++done; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDialogId(), 7);
    dialogLayer->addChild(dialog);
    EXPECT_EQ(countLog("dialogue 7"), 1);
    EXPECT_EQ(done, 0);
    frames(1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(dialogLayer->getChildrenCount(), 0u);
    frames(3);
    EXPECT_EQ(done, 1);
}

TEST_F(BattleStandInsTest, TutorialGuideIsOnePerScreenAndShowsNothing) {
    NewbieGuide* guide = NewbieGuide::getInstance();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(NewbieGuide::getInstance(), guide);
    guide->addGuide();
    EXPECT_EQ(popLayer_->getChildrenCount(), 0u);
    frames(1);  // nothing holds it: gone with its frame
    EXPECT_EQ(NewbieGuide::_instance, nullptr);
}

}  // namespace
