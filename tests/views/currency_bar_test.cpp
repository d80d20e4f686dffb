// The currency bar: its panels, the gold and gem count-ups with their rising "+" labels, spends
// shown at once, the points hint, and the "+" buttons that open the store.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/BitmapText.h"
#include "game/WindowFixture.h"
#include "views/NotificationLayer.h"

namespace {

// Puts a currency bar on the running scene, changes gold, gems or points through the profile and
// reads what the bar shows frame by frame. Nothing calls the bar to refresh: a change of the
// profile alone has to start the count-up, the "+" label or the hint. A count-up ticks once in
// three frames, and watch() turns that into a list of the numbers shown. The bar is created after
// the base fixture's set-up and released before its teardown. Store presses are counted with
// storeOpens(), which also closes the windows it finds.
class CurrencyBarTest : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        bar_.reset(NotificationLayer::create());
        ASSERT_TRUE(bar_);
        engine::Runtime::getInstance()->getRunningScene()->addChild(bar_.get(), 10);
        frames(1);
    }
    void TearDown() override {
        bar_.reset();
        WindowTest::TearDown();
    }

    std::string shown(const char* name) const { return bar_->getValue(name); }
    // std::stoi throws on text that doesn't start with a number, so a label that is empty fails
    // the test at once.
    int shownInt(const char* name) const { return std::stoi(shown(name)); }

    // The numbers the label shows, one entry each time it changes, over `count` frames.
    std::vector<int> watch(const char* name, int count) {
        // One look per frame is enough because ticks lie three frames apart; two changes within a
        // single frame would be recorded as one.
        std::vector<int> seen;
        int last = shownInt(name);
        for (int i = 0; i < count; ++i) {
            frames(1);
            const int now = shownInt(name);
            if (now != last) seen.push_back(now);
            last = now;
        }
        return seen;
    }

    // Gives the labels in the order of the panel's children. A child with the right name but
    // another type appears as null instead of being left out.
    std::vector<engine::ui::BitmapText*> plusLabels(engine::Node* panel, const char* name) const {
        std::vector<engine::ui::BitmapText*> out;
        for (engine::Node* child : panel->getChildren())
            if (child && child->getName() == name)
                out.push_back(dynamic_cast<engine::ui::BitmapText*>(child));
        return out;
    }

    // Stores opened so far; each one opened is closed again, so the next press can open one.
    int storeOpens() {
        // The loop ends because closing a window takes it off openWins. Windows of another name
        // are closed too but not counted, and the result is a running total, so an ignored press
        // shows as the same number again.
        while (!PublicPopWin::openWins.empty()) {
            if (PublicPopWin::openWins.back()->getName() == "PopStore") ++storesSeen_;
            PublicPopWin::openWins.back()->closePopWin(true);
        }
        return storesSeen_;
    }
    int storesSeen_ = 0;

    engine::RefPtr<NotificationLayer> bar_;
};

TEST_F(CurrencyBarTest, ShowsTheTotalsInPanelsAtTheirPlaces) {
    UserData* profile = UserData::getInstance();
    EXPECT_EQ(shown("goldNum"), std::to_string(profile->getGold()));
    EXPECT_EQ(shown("gemNum"), std::to_string(profile->getGem()));
    ASSERT_NE(bar_->getGoldPanel(), nullptr);
    ASSERT_NE(bar_->getGemPanel(), nullptr);
    EXPECT_EQ(bar_->getGoldPanel()->getPosition(), engine::Vec2(310, 714));
    EXPECT_EQ(bar_->getGemPanel()->getPosition(), engine::Vec2(590, 714));
    ASSERT_NE(bar_->getGoldAddButton(), nullptr);
    EXPECT_EQ(bar_->getGoldAddButton()->getTag(), 3);
    EXPECT_EQ(bar_->getGemAddButton()->getTag(), 4);
}

TEST_F(CurrencyBarTest, GainsCountUpInAtMostTwentyTicks) {
    struct Case {
        int gain;
        int ticks;
        int inc;
    };
    // A gain takes as many ticks as its size, up to twenty, and each tick adds the gain divided by
    // the ticks, rounded down. For 1013 that is 50 a tick; nineteen ticks reach 950 and the last
    // one adds the remaining 63.
    const Case cases[] = {{7, 7, 1}, {1000, 20, 50}, {1013, 20, 50}, {1, 1, 1}};
    UserData* profile = UserData::getInstance();
    for (const Case& c : cases) {
        // Read afresh in each round, as the gold from earlier cases stays in the profile.
        const int start = profile->getGold();
        profile->addGold(c.gain);
        // Twenty ticks need 60 frames, so 90 leave room to notice a tick too many.
        const std::vector<int> seen = watch("goldNum", 90);
        ASSERT_EQ(static_cast<int>(seen.size()), c.ticks) << c.gain;
        for (int k = 0; k + 1 < c.ticks; ++k) EXPECT_EQ(seen[k], start + c.inc * (k + 1)) << c.gain;
        EXPECT_EQ(seen.back(), start + c.gain) << c.gain;
        EXPECT_EQ(bar_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(CurrencyBarTest, TicksComeEveryFiftyMilliseconds) {
    UserData* profile = UserData::getInstance();
    const int start = profile->getGold();
    profile->addGold(7);
    // At 60 frames a second 50 ms are three frames: nothing after two, the first tick on the
    // third, the second on the sixth.
    frames(2);
    EXPECT_EQ(shownInt("goldNum"), start);
    frames(1);
    EXPECT_EQ(shownInt("goldNum"), start + 1);
    frames(3);
    EXPECT_EQ(shownInt("goldNum"), start + 2);
}

TEST_F(CurrencyBarTest, AGainShowsARisingPlusLabelThatGoes) {
    UserData* profile = UserData::getInstance();
    profile->addGold(250);
    auto labels = plusLabels(bar_->getGoldPanel(), "addGold");
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->getString(), "+250");
    EXPECT_EQ(labels[0]->getLocalZOrder(), 5);
    engine::Node* number = bar_->getNodeByName("goldNum");
    EXPECT_EQ(labels[0]->getPosition(), number->getPosition() + engine::Vec2(0, 20));
    frames(30);
    // The label starts 20 above the number and has climbed 7.5 more after half a second; the
    // tolerance of 0.6 allows for a frame's difference in timing.
    EXPECT_NEAR(labels[0]->getPositionY(), number->getPositionY() + 27.5f, 0.6f);
    frames(32);
    EXPECT_TRUE(plusLabels(bar_->getGoldPanel(), "addGold").empty());
}

TEST_F(CurrencyBarTest, AGainDuringACountUpRestartsFromTheNumberShown) {
    UserData* profile = UserData::getInstance();
    const int start = profile->getGold();
    profile->addGold(1000);
    frames(15);  // five ticks
    ASSERT_EQ(shownInt("goldNum"), start + 250);
    profile->addGold(100);
    auto labels = plusLabels(bar_->getGoldPanel(), "addGold");
    // The first label is still rising after 15 frames, so both are there, the newer one second.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[1]->getString(), "+100");
    const std::vector<int> seen = watch("goldNum", 90);
    ASSERT_EQ(seen.size(), 20u);
    // The new count-up starts from the 250 on show and aims at the new total, so it has 850 to
    // cover: nineteen ticks of 42 make 798 and the last adds 52.
    EXPECT_EQ(seen[0], start + 250 + 42);  // (1100 - 250) / 20
    EXPECT_EQ(seen.back(), start + 1100);
    for (int value : seen) EXPECT_LE(value, start + 1100);
}

TEST_F(CurrencyBarTest, SpendingShowsTheTotalAtOnceWithoutALabel) {
    UserData* profile = UserData::getInstance();
    profile->addGem(500);
    profile->addGold(500);
    // Lets the count-ups finish and their labels disappear first; otherwise the empty label lists
    // below would say nothing about the spend.
    frames(90);
    ASSERT_TRUE(profile->subGold(120));
    ASSERT_TRUE(profile->subGem(30));
    EXPECT_EQ(shownInt("goldNum"), profile->getGold());
    EXPECT_EQ(shownInt("gemNum"), profile->getGem());
    EXPECT_TRUE(plusLabels(bar_->getGoldPanel(), "addGold").empty());
    EXPECT_TRUE(plusLabels(bar_->getGemPanel(), "addGem").empty());
    EXPECT_TRUE(watch("goldNum", 30).empty());
}

TEST_F(CurrencyBarTest, ASpendThenAGainDuringACountUpNeverOvershoots) {
    UserData* profile = UserData::getInstance();
    const int start = profile->getGold();
    profile->addGold(1000);
    frames(30);  // ten ticks: start + 500 shown
    ASSERT_TRUE(profile->subGold(900));
    // The total falls from 1000 to 100 above the start while 500 is on show, so the number has to
    // jump down instead of counting on.
    EXPECT_EQ(shownInt("goldNum"), start + 100);
    // Two ticks' worth of frames, in which a count-up that had survived the spend would move the
    // number again.
    frames(6);
    EXPECT_EQ(shownInt("goldNum"), start + 100);
    profile->addGold(50);
    std::vector<int> seen = watch("goldNum", 120);
    ASSERT_FALSE(seen.empty());
    // The new gain runs from 100 to 150 above the start. A leftover tick of 50 from the first gain
    // would soon break the upper bound.
    for (int value : seen) {
        EXPECT_GT(value, start + 100);
        EXPECT_LE(value, start + 150);
    }
    EXPECT_EQ(seen.back(), start + 150);
    EXPECT_EQ(bar_->getNumberOfRunningActions(), 0u);
}

TEST_F(CurrencyBarTest, QuickGemGainsReuseOneLabelAndGoldGainsStack) {
    UserData* profile = UserData::getInstance();
    profile->addGem(10);
    frames(6);
    profile->addGem(20);
    auto gems = plusLabels(bar_->getGemPanel(), "addGem");
    // A second gem gain replaces the text of the label already there, while gold adds another
    // label; the gem label also lies at order 0, where gold uses 5.
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]->getString(), "+20");
    EXPECT_EQ(gems[0]->getLocalZOrder(), 0);
    profile->addGold(10);
    frames(6);
    profile->addGold(20);
    auto golds = plusLabels(bar_->getGoldPanel(), "addGold");
    ASSERT_EQ(golds.size(), 2u);
    EXPECT_EQ(golds[0]->getString(), "+10");
    EXPECT_EQ(golds[1]->getString(), "+20");
    frames(90);
    EXPECT_EQ(shownInt("gemNum"), profile->getGem());
    EXPECT_EQ(shownInt("goldNum"), profile->getGold());
}

TEST_F(CurrencyBarTest, AddedPointsShowAFloatingHint) {
    UserData::getInstance()->addIntegral(5);
    engine::Node* hint = bar_->getLayoutRoot()->getChildByName("integralHint");
    ASSERT_NE(hint, nullptr);
    auto* text = dynamic_cast<engine::ui::BitmapText*>(hint->getChildByName("hintText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(),
              BaseUI::GBKToUTF8("awardHint") + "5" + BaseUI::GBKToUTF8("addIntegralHint"));
    // Without this check a missing text would go unnoticed, since the comparison above builds its
    // expected string from the same lookup.
    EXPECT_FALSE(BaseUI::GBKToUTF8("awardHint").empty());
    EXPECT_FLOAT_EQ(text->getScale(), 1.2f);
    EXPECT_EQ(hint->getPosition(), engine::Vec2(667, 500));
    frames(33);  // 0.55 s of rest
    EXPECT_EQ(hint->getPositionY(), 500);
    // After 64 frames in all the hint has gone and its node has been removed, not just hidden.
    frames(31);
    EXPECT_EQ(bar_->getLayoutRoot()->getChildByName("integralHint"), nullptr);
}

TEST_F(CurrencyBarTest, PressedButtonsGrowAndATwinPressOpensTheStoreOnce) {
    engine::ui::Widget* gold = bar_->getGoldAddButton();
    ASSERT_NE(gold, nullptr);
    engine::Node* icon = gold->getChildByName("gold_icon");
    ASSERT_NE(icon, nullptr);
    const engine::Vec2 at = centreOf(gold);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, at);
    // The icon rests at 0.8 and the press multiplies that by 1.16, giving 0.928; the button's
    // other children rest at 1 and show 1.16 itself.
    EXPECT_FLOAT_EQ(icon->getScale(), 0.928f);
    for (engine::Node* child : gold->getChildren())
        if (child != icon) {
            EXPECT_FLOAT_EQ(child->getScale(), 1.16f);
        }
    // Sliding off the button gives the resting size back and sliding on again grows it once more,
    // so the press is still alive when the finger lifts.
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, at + engine::Vec2(400, 0));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, at);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.928f);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, at);
    EXPECT_FLOAT_EQ(icon->getScale(), 0.8f);
    EXPECT_EQ(storeOpens(), 1);
    frames(1);
    // The window from the first press is closed already, so it's the short time between the
    // presses that keeps this one from opening a second store.
    touch(at);  // 1/60 s later
    EXPECT_EQ(storeOpens(), 1);
    frames(3);
    touch(at);
    EXPECT_EQ(storeOpens(), 2);
    frames(3);
    touch(centreOf(bar_->getGemAddButton()));
    EXPECT_EQ(storeOpens(), 3);
}

}  // namespace
