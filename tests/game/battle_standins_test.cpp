// Stand-ins of windows not built yet: they register and close at once with their
// completions; the treasure box, a real window now, waits; and the tutorial shows nothing.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/event/EventHub.h"
#include "game/GameTestSupport.h"
#include "support/SingletonSwap.h"
#include "ui/NewbieGuide.h"
#include "ui/PublicPopWin.h"
#include "ui/StandInWin.h"

namespace {

// Opens windows through StandInWin and PublicPopWin on a live scene and watches what they leave
// behind. SetUp hands PublicPopWin a pop-up layer and subscribes to the open and close events, so
// each close stores the size of the window registry and of the layer at that very moment. The
// tests compare those records with the completions that ran and the lines that were logged.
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
        // Both sizes are sampled inside the event, so a window that announced its close before
        // leaving the registry or the layer would record 1 instead of 0.
        hub->addCustomListener("POPWIN_CLOSE", [this](engine::CustomEvent&) {
            closes_.push_back(PublicPopWin::openWins.size());
            layerChildren_.push_back(popLayer_->getChildrenCount());
        });
        hub->addCustomListener("POPWIN_OPEN", [this](engine::CustomEvent&) { ++opens_; });
        frames(1);
    }

    void TearDown() override {
        GameTest::TearDown();
        bwtest::installSingleton<Sys>(nullptr);
    }

    engine::Layer* popLayer_ = nullptr;
    // Open windows and pop-up layer children seen at each "POPWIN_CLOSE".
    std::vector<std::size_t> closes_;
    std::vector<std::size_t> layerChildren_;
    int opens_ = 0;
};

TEST_F(BattleStandInsTest, StandInsCloseAtOnceWithTheirCompletions) {
    struct Case {
        const char* what;
        bool withCompletion;
        std::vector<std::string> logged;
        int completions;
    };
    const Case cases[] = {
        {"with a completion", true, {"PopLater: window not available"}, 1},
        {"without one", false, {"PopLater: window not available"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The records build up across cases and are cleared for each one; opens_ is not, so its
        // check after the loop covers both cases.
        logLines_.clear();
        closes_.clear();
        layerChildren_.clear();
        int completions = 0;
        // The case without a completion passes an empty std::function, which throws
        // std::bad_function_call if it is invoked.
        StandInWin::open("PopLater", "PopLaterLayout", false,
                         c.withCompletion ? std::function<void()>([&] { ++completions; })
                                          : std::function<void()>());
        EXPECT_EQ(logLines_, c.logged);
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
    for (const char* name : {"PopSettig", "PopGiftType_5", "PopLaterLayout"}) {
        engine::Node* shown = engine::Node::create();
        shown->setName(name);
        popLayer_->addChild(shown);
    }
    PublicPopWin::showSetting(MAIN);
    EXPECT_TRUE(closes_.empty());
    EXPECT_TRUE(PublicPopWin::openWins.empty()) << "the settings window is shown already";
    int completions = 0;
    // With the one-copy flag set and a copy on the layer, the call is dropped whole: no completion
    // and no close event.
    StandInWin::open("PopLater", "PopLaterLayout", true, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(closes_.empty());
    // The treasure box may be open more than once; it waits for the player.
    PublicPopWin::showBattlegroundBox(1, 2, [&] { ++completions; });
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(closes_.empty());
    // Three placed nodes plus the box make 4 children; only the box went through the registry,
    // hence 1 there.
    EXPECT_EQ(popLayer_->getChildrenCount(), 4u);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(BattleStandInsTest, WindowsCloseEvenWithoutAPopUpLayer) {
    // Without a layer there is nowhere to find an earlier copy, so the call with the one-copy flag
    // completes too. The close listener reads popLayer_, which stays valid.
    PublicPopWin::Publiclayer = nullptr;
    int completions = 0;
    StandInWin::open("PopLater", "PopLaterLayout", true, [&] { ++completions; });
    StandInWin::open("PopLater", "PopLaterLayout", false, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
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
    // Read the field directly: getInstance() gave a guide on its first call above and could make a
    // new one here. The local pointer must not be used after that frame.
    EXPECT_EQ(NewbieGuide::_instance, nullptr);
}

}  // namespace
