// What the battle calls of windows not built yet: they register and close at once with their
// completions; and the tutorial shows nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/event/EventHub.h"
#include "game/GameTestSupport.h"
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

    void TearDown() override {
        GameTest::TearDown();
        if (Sys::_instance) Sys::_instance->release();
        Sys::_instance = nullptr;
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
        {"box",
         [](auto done) { PublicPopWin::showBattlegroundBox(500, 7, done); },
         {"BattlegroundBox 500 7", "BattlegroundBox: window not available"},
         1},
        {"gift",
         [](auto done) { PublicPopWin::showGift(3, done, done); },
         {"popGift: window not available"},
         1},
        // The level pack keeps its function and never runs it.
        {"level pack",
         [](auto done) { PublicPopWin::showOneKeyBox(done); },
         {"OneKeyBoxPopWin: window not available"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logLines_.clear();
        closes_.clear();
        layerChildren_.clear();
        int completions = 0;
        c.open([&] { ++completions; });
        // The gift window looks its style up in tables this folder does not have.
        std::vector<std::string> logged;
        for (const std::string& line : logLines_)
            if (line.rfind("plist: ", 0) != 0) logged.push_back(line);
        EXPECT_EQ(logged, c.logged);
        EXPECT_EQ(completions, c.completions);
        // One close, after the window left the registry and the pop-up layer.
        EXPECT_EQ(closes_, std::vector<std::size_t>(1, 0));
        EXPECT_EQ(layerChildren_, std::vector<std::size_t>(1, 0));
        EXPECT_TRUE(PublicPopWin::openWins.empty());
        EXPECT_EQ(popLayer_->getChildrenCount(), 0u);
    }
    EXPECT_EQ(opens_, 0);
}

TEST_F(BattleStandInsTest, AOneCopyWindowAlreadyShownOpensNothing) {
    for (const char* name : {"PopSettig", "PopGiftType_5"}) {
        engine::Node* shown = engine::Node::create();
        shown->setName(name);
        popLayer_->addChild(shown);
    }
    PublicPopWin::showSetting(MAIN);
    EXPECT_TRUE(closes_.empty());
    EXPECT_TRUE(PublicPopWin::openWins.empty()) << "the settings window is shown already";
    // The treasure box may be open more than once.
    int completions = 0;
    PublicPopWin::showBattlegroundBox(1, 2, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(closes_.size(), 1u);
    EXPECT_EQ(popLayer_->getChildrenCount(), 2u);
}

TEST_F(BattleStandInsTest, WindowsCloseEvenWithoutAPopUpLayer) {
    PublicPopWin::Publiclayer = nullptr;
    int completions = 0;
    PublicPopWin::showBattlegroundBox(4, 0, [&] { ++completions; });
    PublicPopWin::showOneKeyBox([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(closes_.size(), 2u);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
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
