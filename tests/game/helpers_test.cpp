// The shared runtime helpers: clock readings, splitting, weighted choice, tree pausing and
// the game freeze, the shake action and listener bookkeeping.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "common/Clock.h"
#include "common/ListenerRecorder.h"
#include "common/NodePause.h"
#include "common/SceneDef.h"
#include "common/Shake.h"
#include "common/TextSplit.h"
#include "common/WeightRow.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/event/EventHub.h"
#include "engine/sched/Actions.h"
#include "game/GameTestSupport.h"
#include "game/Scene.h"

namespace {

using Pieces = std::vector<std::string>;

// Splitting keeps empty pieces, so a text holding n separators yields n + 1 pieces, and even an
// empty text yields one empty piece rather than none.
TEST(SplitTest, PiecesBetweenSeparators) {
    struct Case {
        std::string text, separator;
        Pieces pieces;
    };
    // A separator is matched as a whole: "1, 2, 3" cut at ", " leaves no leading spaces in the
    // pieces, and "x::y" cut at "::" gives two pieces, not three.
    const std::vector<Case> cases = {
        {"3:5", ":", {"3", "5"}},
        {"a|b", "|", {"a", "b"}},
        {"a||b", "|", {"a", "", "b"}},
        {"a|", "|", {"a", ""}},
        {"|a", "|", {"", "a"}},
        {"", "|", {""}},
        {"abc", "|", {"abc"}},
        {"1, 2, 3", ", ", {"1", "2", "3"}},
        {"x::y", "::", {"x", "y"}},
        {"a|b", "", {"a|b"}},  // an empty separator must not loop
        {"", "", {""}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(split(c.text, c.separator), c.pieces)
            << '"' << c.text << "\" at \"" << c.separator << '"';
}

// The weighted choice draws from the process-wide generator, so the fixture seeds it before each
// test. The statistical checks below then see the same draws on every run instead of failing now
// and then.
class WeightTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Random::shared().seed(12345u); }

    // Tallies how often each value came up. A value that was never drawn has no entry, which lets
    // a caller tell "never" apart with count().
    std::map<int, int> draw(const std::vector<WeightRow>& rows, int times) {
        std::map<int, int> counts;
        for (int i = 0; i < times; ++i) ++counts[getWeightIndex(rows)];
        return counts;
    }
};

TEST_F(WeightTest, NothingToDrawFromGivesZeroWithoutDrawing) {
    // No table here has a positive weight. Zero and negative weights both count as nothing to
    // draw, and the result is then 0, even though 0 is not a value in any row.
    const std::vector<std::vector<WeightRow>> cases = {
        {},
        {{7, 0}},
        {{7, 0}, {8, 0}, {9, 0}},
        {{7, -5}, {8, 0}},
    };
    for (const auto& rows : cases) {
        engine::Random::shared().seed(99u);
        // Peeks at the generator's next output by advancing a copy, so the shared generator stays
        // at its freshly seeded state. After 200 calls its own next output must still equal this
        // value; a single hidden draw would shift it.
        const uint32_t next = [] {
            engine::Random copy = engine::Random::shared();
            return copy.nextRaw();
        }();
        for (int i = 0; i < 200; ++i) EXPECT_EQ(getWeightIndex(rows), 0);
        EXPECT_EQ(engine::Random::shared().nextRaw(), next) << "the generator was drawn from";
    }
}

TEST_F(WeightTest, DistributionFollowsTheWeights) {
    struct Case {
        std::vector<WeightRow> rows;
        std::map<int, double> shares;  // expected share of each value
    };
    // A share is the row's weight over the sum of the positive weights. In the last table that sum
    // is 2 + 6 = 8, giving 2/8 = 0.25 and 6/8 = 0.75. The weight of -3 is ignored, not subtracted:
    // a total of 5 would give 0.4 for the first value.
    const std::vector<Case> cases = {
        {{{7, 0}, {8, 5}, {9, 5}}, {{8, 0.5}, {9, 0.5}}},
        {{{1, 1}, {2, 3}}, {{1, 0.25}, {2, 0.75}}},
        {{{4, 10}}, {{4, 1.0}}},
        {{{5, 2}, {6, 0}, {7, 6}, {8, -3}}, {{5, 0.25}, {7, 0.75}}},
    };
    const int times = 20000;
    for (const Case& c : cases) {
        std::map<int, int> counts = draw(c.rows, times);
        for (const auto& [value, count] : counts)
            EXPECT_TRUE(c.shares.count(value)) << "drew " << value << ", which has no weight";
        // With 20000 draws the standard deviation of a share is at most about 0.0035, so a
        // tolerance of 0.02 leaves wide room for chance. A value missing from the tally reads as 0
        // here and fails the check.
        for (const auto& [value, share] : c.shares)
            EXPECT_NEAR(counts[value] / double(times), share, 0.02) << "value " << value;
    }
}

TEST_F(WeightTest, HugeTotalsDoNotOverflow) {
    // The weights add up to 6442450941, beyond both signed and unsigned 32-bit integers, so the
    // running total has to be kept in a wider type.
    const std::vector<WeightRow> rows = {{1, 2147483647}, {2, 2147483647}, {3, 2147483647}};
    std::map<int, int> counts = draw(rows, 9000);
    for (int v : {1, 2, 3}) EXPECT_NEAR(counts[v] / 9000.0, 1.0 / 3, 0.03) << v;
    // 0 is the answer for "nothing to draw from", so seeing it here would mean that the total had
    // wrapped or that a pick had fallen past the last row.
    EXPECT_EQ(counts.count(0), 0u);
}

TEST_F(WeightTest, SameSeedSameDraws) {
    const std::vector<WeightRow> rows = {{1, 3}, {2, 5}, {3, 9}};
    // Seeding again with the same number must restart the sequence, so the second run of 50 picks
    // has to repeat the first one pick by pick.
    engine::Random::shared().seed(7u);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(getWeightIndex(rows));
    engine::Random::shared().seed(7u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(getWeightIndex(rows), first[i]);
}

// Both the time zone and the wall clock override belong to the whole process. The fixture pins the
// zone to UTC and puts everything back afterwards, so that no test leaks its time into another.
class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied into a string because the pointer from getenv may become invalid
        // once setenv changes the variable. An unset variable and an empty one both give an empty
        // copy, hence the separate flag.
        savedTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // The C library may keep using the old zone for local time until tzset rereads TZ, so each
        // change of the variable is followed by this call.
        tzset();
    }
    // Runs even when a test stops at a fatal assertion. It drops both kinds of clock override,
    // whichever the test used, and then restores TZ or removes it if it was not set before.
    void TearDown() override {
        engine::setWallClockForTesting(nullptr);
        engine::stopSteppedWallClock();
        if (hadTz_)
            setenv("TZ", savedTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // Freezes the clock at one instant. The lambda captures the value itself, not a reference,
    // because the clock goes on calling it after this function has returned.
    static void setClock(int64_t millis) {
        engine::setWallClockForTesting([millis] { return millis; });
    }
    std::string savedTz_;
    bool hadTz_ = false;
};

TEST_F(ClockTest, ReadingsOfAFixedClock) {
    struct Case {
        int64_t millis;
        int64_t currentTime;
        int32_t sysTime;
        const char* stamp;
        const char* date;
    };
    // Seconds are cut off, not rounded: 1559347199999 ms gives 1559347199 s. Rounding up would
    // give 1559347200, which already belongs to the next day.
    const std::vector<Case> cases = {
        // 2019-05-31 08:58:15.789 UTC
        {1559293095789LL, 1559293095789LL, 1559293095, "1559293095", "20190531"},
        // the last millisecond of a day, and the first of the next
        {1559347199999LL, 1559347199999LL, 1559347199, "1559347199", "20190531"},
        {1559347200000LL, 1559347200000LL, 1559347200, "1559347200", "20190601"},
        // a new year
        {1704067200000LL, 1704067200000LL, 1704067200, "1704067200", "20240101"},
    };
    for (const Case& c : cases) {
        setClock(c.millis);
        EXPECT_EQ(getCurrentTime(), c.currentTime);
        EXPECT_EQ(getSysTime(), c.sysTime);
        EXPECT_EQ(getTimeStamp(), c.stamp);
        EXPECT_EQ(getCurrentDate(), c.date);
    }
}

TEST_F(ClockTest, DateFollowsTheLocalZone) {
    setClock(1559347199999LL);  // 23:59:59.999 UTC on 31 May 2019
    // The sign in a POSIX zone string is reversed, so "JST-9" lies nine hours ahead of UTC. The
    // instant is therefore 08:59:59 on 1 June local time, a day later than the UTC date.
    setenv("TZ", "JST-9", 1);
    tzset();
    EXPECT_EQ(getCurrentDate(), "20190601");
}

TEST_F(ClockTest, ASteppedClockStartsWhereToldMovesOnlyWithTheStepsAndDatesInUtc) {
    // Five hours behind UTC: local midnight of 1 January 2026 UTC is still 31 December.
    setenv("TZ", "EST5", 1);
    tzset();
    engine::startSteppedWallClock(1767225600000LL);
    EXPECT_EQ(getTimeStamp(), "1767225600");
    EXPECT_EQ(getCurrentDate(), "20260101");
    // One step is about 16.67 ms. A clock that cut every step down to whole milliseconds would
    // gain 60 × 16 = 960 ms, so the fractions have to be carried over for the sum to reach 1000.
    for (int i = 0; i < 60; ++i) engine::advanceSteppedWallClock(1.0 / 60.0);
    EXPECT_EQ(getCurrentTime(), 1767225601000LL) << "60 steps of 1/60 s are one second";
    EXPECT_EQ(getSysTime(), 1767225601);
    // Together with the second already passed this makes 86399 s since midnight, the last second
    // of the day. One more second has to change the date.
    engine::advanceSteppedWallClock(86398.0);
    EXPECT_EQ(getTimeStamp(), "1767311999");
    EXPECT_EQ(getCurrentDate(), "20260101");
    engine::advanceSteppedWallClock(1.0);
    EXPECT_EQ(getCurrentDate(), "20260102");
    // A negative step is ignored, so the reading stays at the midnight just reached.
    engine::advanceSteppedWallClock(-5.0);
    EXPECT_EQ(getTimeStamp(), "1767312000") << "the clock never goes back";
    engine::stopSteppedWallClock();
    EXPECT_FALSE(engine::isWallClockStepped());
    // TZ is still five hours behind UTC, so the same instant as at the start now reads as 19:00 on
    // 31 December 2025.
    setClock(1767225600000LL);
    EXPECT_EQ(getCurrentDate(), "20251231") << "without the stepped clock dates are local again";
}

TEST_F(ClockTest, RealClockIsPresentDayAndMovesInMilliseconds) {
    engine::setWallClockForTesting(nullptr);
    const int64_t now = getCurrentTime();
    // 10^12 ms falls in September 2001, so a present-day reading in milliseconds passes, while one
    // in seconds, around 1.7 × 10^9, would fail.
    EXPECT_GT(now, 1000000000000LL);
    // The two readings are taken one after the other and one of them drops its fraction, so they
    // may differ by a second or a little more.
    EXPECT_NEAR(static_cast<double>(getSysTime()), now / 1000.0, 2.0);
}

class RuntimeHelpersTest : public gametest::GameTest {};

TEST_F(RuntimeHelpersTest, PauseNodeHoldsTheWholeTreeAndResumeNodeReleasesIt) {
    engine::Scene* scene = engine::Scene::create();
    engine::Runtime::getInstance()->runWithScene(scene);
    engine::Node* parent = engine::Node::create();
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    child->addChild(grandchild);
    int ticks = 0;
    // A scheduled callback and a running action sit at different depths, while only the parent is
    // handed to pauseNode. Both must stop, which shows that the pause reaches down the tree and
    // covers both kinds of progress.
    grandchild->schedule([&ticks](float) { ++ticks; }, "tick");
    child->runAction(engine::MoveBy::create(1.0f, engine::Vec2(60, 0)));
    // Lets the callback and the move get under way first, so the values noted next are taken from
    // a tree in motion. The move lasts one second and is still unfinished when the tree is
    // resumed.
    frames(2);
    const int ticksBefore = ticks;
    const float xBefore = child->getPositionX();

    pauseNode(parent);
    frames(10);
    for (engine::Node* n : {parent, child, grandchild}) EXPECT_TRUE(n->isPaused());
    EXPECT_EQ(ticks, ticksBefore);
    EXPECT_EQ(child->getPositionX(), xBefore);

    resumeNode(parent);
    frames(10);
    for (engine::Node* n : {parent, child, grandchild}) EXPECT_FALSE(n->isPaused());
    EXPECT_GT(ticks, ticksBefore);
    EXPECT_GT(child->getPositionX(), xBefore);
}

// The host's freeze and thaw around a battle: one held by its pause window stays held, a
// running one runs again.
TEST_F(RuntimeHelpersTest, PauseGameAndResumeGameKeepTheBattlesOwnHold) {
    for (bool heldByPauseWindow : {true, false}) {
        SCOPED_TRACE(heldByPauseWindow ? "pause window open" : "battle running");
        engine::Scene* screen = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(screen);
        engine::Node* ui = engine::Node::create();
        ui->setTag(BATTLE);
        screen->addChild(ui);
        PublicPopWin::Publiclayer = ui;
        game::Scene* battle = game::Scene::create();
        screen->addChild(battle);
        engine::Node* actor = engine::Node::create();
        battle->addChild(actor);
        // A hold by the pause window consists of two things, the battle's own count and the paused
        // tree, so the test sets both.
        if (heldByPauseWindow) {
            battle->pauseCount = 1;
            pauseNode(battle);
        }
        frames(1);

        pauseGame();
        frames(1);
        EXPECT_TRUE(engine::Runtime::getInstance()->isPaused());
        EXPECT_FALSE(engine::Runtime::getInstance()->isAnimating());
        EXPECT_TRUE(engine::AudioEngine::instance().isPaused());

        resumeGame();
        frames(1);
        EXPECT_FALSE(engine::Runtime::getInstance()->isPaused());
        EXPECT_TRUE(engine::Runtime::getInstance()->isAnimating());
        EXPECT_FALSE(engine::AudioEngine::instance().isPaused());
        // While frozen, both variants look alike. The difference shows after the thaw: a battle
        // that was held must still be paused, and one that was running must not be.
        EXPECT_EQ(actor->isPaused(), heldByPauseWindow);
        EXPECT_EQ(battle->isPaused(), heldByPauseWindow);

        // The pointer is static and would otherwise keep naming a node of the runtime that is
        // about to be destroyed. The next pass builds its own runtime, screen and battle.
        PublicPopWin::Publiclayer = nullptr;
        engine::Runtime::destroyInstance();
    }
}

TEST_F(RuntimeHelpersTest, PauseGameWithoutABattleOnScreenTouchesNoNode) {
    engine::Node* ui = engine::Node::create();
    ui->setTag(MAIN);
    // The node is in no scene, so nothing else is sure to hold it while the frame runs. This
    // reference keeps it valid for the checks at the end.
    engine::RefPtr<engine::Node> keep(ui);
    PublicPopWin::Publiclayer = ui;
    pauseGame();
    resumeGame();
    frames(1);
    EXPECT_FALSE(ui->isPaused());
    EXPECT_FALSE(engine::Runtime::getInstance()->isPaused());
}

TEST_F(RuntimeHelpersTest, ShakeStaysWithinItsStrengthGrowsAndPutsTheNodeBack) {
    struct Case {
        float duration, strengthX, strengthY;
    };
    const std::vector<Case> cases = {{0.6f, 20, 20}, {0.05f, 5, 5}, {1.0f, 30, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE("shake " + std::to_string(c.duration));
        engine::Scene* scene = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(scene);
        engine::Node* node = engine::Node::create();
        node->setPosition(100, 200);
        scene->addChild(node);
        frames(1);
        node->runAction(Shake::create(c.duration, c.strengthX, c.strengthY));
        float earlyMax = 0, lateMax = 0;
        // Adding 0.5 rounds to the nearest frame, so a small float error cannot lose one: 0.6 s
        // gives 36 frames, 0.05 s gives 3 and 1 s gives 60.
        const int steps = static_cast<int>(c.duration * 60 + 0.5f);
        // Stops one frame short, because the last frame ends the shake and puts the node back,
        // which would not measure any jitter.
        for (int i = 0; i < steps - 1; ++i) {
            frames(1);
            const float dx = std::abs(node->getPositionX() - 100);
            const float dy = std::abs(node->getPositionY() - 200);
            EXPECT_LE(dx, c.strengthX + 1e-3f);
            EXPECT_LE(dy, c.strengthY + 1e-3f);
            // The jitter at fraction t is at most t × strength.
            const float t = static_cast<float>(i + 1) / steps;
            EXPECT_LE(dx, c.strengthX * t + 1e-3f);
            // The first third is bounded by t = 1/3 and the rest is not, so the larger offsets
            // should turn up later.
            if (i < steps / 3)
                earlyMax = std::max(earlyMax, dx);
            else
                lateMax = std::max(lateMax, dx);
        }
        // The 0.05 s case has 3 frames, too few random offsets for a meaningful comparison of the
        // two maxima.
        if (steps >= 30) {
            EXPECT_LT(earlyMax, lateMax);
        }
        // Covers the last frame of the shake and leaves two to spare. The position must then match
        // exactly, with no leftover offset.
        frames(3);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->getPosition(), engine::Vec2(100, 200));
        engine::Runtime::destroyInstance();
    }
}

TEST_F(RuntimeHelpersTest, ShakeStoppedEarlyPutsTheNodeBack) {
    engine::Scene* scene = engine::Scene::create();
    engine::Runtime::getInstance()->runWithScene(scene);
    engine::Node* node = engine::Node::create();
    node->setPosition(10, 20);
    scene->addChild(node);
    frames(1);
    // One strength applies to both axes.
    node->runAction(Shake::create(2.0f, 50));
    frames(60);
    // Half of the two seconds has passed. The node must be off its place here, or the check after
    // the stop would pass without any restoring.
    EXPECT_NE(node->getPosition(), engine::Vec2(10, 20));
    node->stopAllActions();
    EXPECT_EQ(node->getPosition(), engine::Vec2(10, 20));
}

TEST_F(RuntimeHelpersTest, ShakeFollowsTheRunSeedAndLeavesTheGamesDrawsAlone) {
    // The node's positions over a shake, and the game's next draw after it.
    auto shakeUnder = [this](uint32_t seed) {
        engine::Random::seedAll(seed);
        engine::Scene* scene = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(scene);
        engine::Node* node = engine::Node::create();
        scene->addChild(node);
        frames(1);
        node->runAction(Shake::create(0.25f, 10));
        std::vector<engine::Vec2> path;
        // The shake lasts 0.25 s, or 15 frames, so these 12 positions all come from while it is
        // running.
        for (int i = 0; i < 12; ++i) {
            frames(1);
            path.push_back(node->getPosition());
        }
        const uint32_t gameDraw = engine::Random::shared().nextRaw();
        engine::Runtime::destroyInstance();
        return std::make_pair(path, gameDraw);
    };
    const auto first = shakeUnder(7);
    EXPECT_EQ(shakeUnder(7), first) << "the same seed shakes the same way";
    EXPECT_NE(shakeUnder(8).first, first.first);
    // Takes the first draw after the same seeding, this time with no shake in between. If shaking
    // used the game's generator, the draw noted after the shake would come from further along the
    // sequence.
    engine::Random::seedAll(7);
    EXPECT_EQ(engine::Random::shared().nextRaw(), first.second)
        << "shaking draws nothing from the game's generator";
}

TEST(ShakeTest, ReverseNegatesAndCloneCopies) {
    engine::RefPtr<Shake> shake(Shake::create(0.6f, 20, 7));
    // Reversing flips the sign of the strengths and leaves the duration alone.
    engine::RefPtr<Shake> reversed(shake->reverse());
    engine::RefPtr<Shake> copy(shake->clone());
    EXPECT_FLOAT_EQ(reversed->getDuration(), 0.6f);
    EXPECT_FLOAT_EQ(reversed->getStrengthX(), -20);
    EXPECT_FLOAT_EQ(reversed->getStrengthY(), -7);
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.6f);
    EXPECT_FLOAT_EQ(copy->getStrengthX(), 20);
    EXPECT_FLOAT_EQ(copy->getStrengthY(), 7);
    engine::RefPtr<Shake> even(Shake::create(1.0f, 3));
    EXPECT_FLOAT_EQ(even->getStrengthX(), 3);
    EXPECT_FLOAT_EQ(even->getStrengthY(), 3);
    even.reset();
    shake.reset();
    reversed.reset();
    copy.reset();
    // No fixture runs frames here, so the test drains the release pool itself once its own
    // references are gone.
    engine::ReleasePool::instance().drain();
}

TEST_F(RuntimeHelpersTest, ListenerRecorderRemovesEveryListenerOfItsOwnerOnce) {
    engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
    ListenerRecorder* recorder = ListenerRecorder::getInstance();
    // Only the addresses of these two integers matter: the recorder uses them as keys to tell the
    // owners apart.
    int owner = 0, other = 0;
    int heard = 0, heardByOther = 0;
    // One name appears twice on purpose. Both listeners must be kept, so one gold and one gem
    // event are heard 2 + 1 = 3 times.
    for (const char* name : {"UDC_GOLD", "UDC_GEM", "UDC_GOLD"})
        recorder->record(&owner,
                         hub->addCustomListener(name, [&heard](engine::CustomEvent&) { ++heard; }));
    recorder->record(
        &other, hub->addCustomListener("UDC_GOLD",
                                       [&heardByOther](engine::CustomEvent&) { ++heardByOther; }));
    recorder->record(nullptr, hub->addCustomListener("UDC_GEM", [](engine::CustomEvent&) {}));
    EXPECT_EQ(recorder->countFor(&owner), 3u);
    // Recording under a null owner leaves nothing to count.
    EXPECT_EQ(recorder->countFor(nullptr), 0u);

    hub->dispatchCustomEvent("UDC_GOLD");
    hub->dispatchCustomEvent("UDC_GEM");
    EXPECT_EQ(heard, 3);

    recorder->remove(&owner);
    hub->dispatchCustomEvent("UDC_GOLD");
    hub->dispatchCustomEvent("UDC_GEM");
    EXPECT_EQ(heard, 3);
    EXPECT_EQ(heardByOther, 2);
    EXPECT_EQ(recorder->countFor(&owner), 0u);

    recorder->remove(&owner);  // a second remove does nothing
    recorder->remove(nullptr);
    hub->dispatchCustomEvent("UDC_GOLD");
    // The third gold event still reaches the other owner, so neither the repeated nor the null
    // removal touched its listener.
    EXPECT_EQ(heardByOther, 3);
    // The callback refers to a local variable of this test, while the hub and the recorder can
    // outlive it, so the listener must go before the test returns.
    recorder->remove(&other);
}

TEST_F(RuntimeHelpersTest, RecordedListenersStayAliveUntilRemoved) {
    engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
    int owner = 0;
    engine::CustomEventListener* listener =
        hub->addCustomListener("HERO_HP", [](engine::CustomEvent&) {});
    ListenerRecorder::getInstance()->record(&owner, listener);
    // Removed behind the recorder's back: the recorder's reference keeps the object valid.
    hub->removeListener(listener);
    // Reading the listener here is valid only because the recorder still holds a reference. The
    // remove that follows must also cope with a listener the hub has already dropped.
    EXPECT_TRUE(listener->isRemoved());
    ListenerRecorder::getInstance()->remove(&owner);
}

}  // namespace
