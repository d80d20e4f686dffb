// The hero carousel: the ring it builds, the turns that taps and drags make, what its owner
// hears, lock pictures, and a turn cut short when the carousel leaves the stage.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "sound/SoundMgr.h"
#include "views/CarouselFixture.h"
#include "views/nodeAttr.h"

namespace {

using carouseltest::CarouselTest;

// Drives a carousel of seven portrait places through touches and frame counts, then compares the
// hero ids from place 0 to place 6 with the expected order. Places 1 to 5 are the visible ones,
// place 3 is the middle, and places 0 and 6 hold spares that repeat a visible hero. A turn moves
// the ring one place per kStepFrames frames, so the tests advance in multiples of it and look just
// before and just after a step ends. The recording owner supplies the other half of each check:
// its ends list holds the hero reported by each finished turn, and its refreshes counter tells how
// often it was asked to redraw.
constexpr int kStepFrames = 18;  // 0.3 s

// Looks for the sound's path among the keys of SoundMgr::sounds, which serves the tests as a sign
// that a turn has reached its end.
bool heardSelHero() {
    return SoundMgr::sounds.count(SoundMgr::pathFor("selHero")) != 0;
}

// The visible places show five different heroes in the ring's cyclic order, and each spare
// repeats the hero at the far visible end on the other side.
void expectWholeRing(const std::vector<int>& ids, const std::vector<int>& ring) {
    // A failed ASSERT returns from this helper alone, which is why the long loops below ask
    // HasFailure() after each call.
    ASSERT_EQ(ids.size(), 7u);
    for (int id : ids) ASSERT_GT(id, 0);
    // The visible order may start anywhere in the ring, so it is read from where the hero at place
    // 1 stands. With a ring of 3, 1, 2, 5, 4 and hero 5 at place 1 the offset is 3, and the places
    // must read 5, 4, 3, 1, 2, wrapping after the second.
    auto start = std::find(ring.begin(), ring.end(), ids[1]);
    ASSERT_NE(start, ring.end());
    const std::size_t offset = static_cast<std::size_t>(start - ring.begin());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(ids[1 + i], ring[(offset + i) % 5]);
    EXPECT_EQ(ids[0], ids[5]);
    EXPECT_EQ(ids[6], ids[1]);
}

TEST_F(CarouselTest, BuildsTheRingAroundTheSelectedHero) {
    struct Case {
        int selected;
        std::vector<int> places;
    };
    // The selected hero stands at index 3 of each list. For hero 2 the visible part is 3, 1, 2, 5,
    // 4, with a spare 4 before it and a spare 3 after it.
    const Case cases[] = {
        {2, {4, 3, 1, 2, 5, 4, 3}}, {3, {2, 5, 4, 3, 1, 2, 5}}, {4, {1, 2, 5, 4, 3, 1, 2}}};
    for (const Case& c : cases) {
        build(c.selected);
        EXPECT_EQ(ids(), c.places) << "selected " << c.selected;
        view_->removeFromParent();
    }
    // Looks come from the place records.
    owner_.refreshes = 0;
    build(2);
    for (int place = 0; place < LoopHeadView::kPlaceCount; ++place) {
        headNode* head = view_->getHeadAtPlace(place);
        const nodeAttr* look = view_->getNodeAttrByIndex(place);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->getPosition(),
                  engine::Vec2(static_cast<float>(look->x), static_cast<float>(look->y)));
        EXPECT_FLOAT_EQ(head->getScale(), look->scale / 100.0f);
        // Opacity is kept in percent and converted with whole numbers, so 50 becomes 127, not
        // 127.5; the check has to divide in the same way.
        EXPECT_EQ(head->getOpacity(), look->opacity * 255 / 100);
        EXPECT_EQ(head->getName(), "head_" + std::to_string(head->getHeroId()));
    }
    ASSERT_NE(view_->getFrame(), nullptr);
    EXPECT_EQ(view_->getFrame()->getLocalZOrder(), 99);
    EXPECT_EQ(view_->getFrame()->getPosition(), placeCentre(3));
    // The counter was zeroed just before this build, so building asks the owner to refresh exactly
    // once.
    EXPECT_EQ(owner_.refreshes, 1);
}

TEST_F(CarouselTest, AnyListButTheFiveHeroesBuildsNothing) {
    struct Case {
        std::vector<int> list;
        int selected;
    };
    // In order: a hero too few, a hero too many, no hero, a selected id of 0, and a list of the
    // right length that holds an id of 0.
    const Case cases[] = {{{3, 1, 2, 5}, 2},
                          {{3, 1, 2, 5, 4, 6}, 2},
                          {{}, 2},
                          {{3, 1, 2, 5, 4}, 0},
                          {{3, 0, 2, 5, 4}, 2}};
    for (const Case& c : cases) {
        const std::size_t logged = logLines_.size();
        build(c.selected, c.list);
        EXPECT_TRUE(view_->getHeads().empty());
        EXPECT_EQ(view_->getFrame(), nullptr);
        EXPECT_EQ(owner_.refreshes, 0);
        // A refused list must leave at least one new log line, so the empty carousel can be
        // explained afterwards.
        EXPECT_GT(logLines_.size(), logged);
        view_->removeFromParent();
    }
}

TEST_F(CarouselTest, TapOnPlaceOneTurnsTwoStepsDownAndReportsThatHero) {
    build(2);
    frames(1);
    headNode* tapped = view_->getHeadAtPlace(1);
    ASSERT_EQ(tapped->getHeroId(), 3);
    tapAt(placeCentre(1));
    // The tap itself closes the carousel to further moves, before any frame has run.
    EXPECT_FALSE(view_->isCanMove());
    frames(kStepFrames);
    // One step down: the tapped portrait stands at place 2, nobody told yet.
    EXPECT_EQ(tapped->getPosition(), placeCentre(2));
    EXPECT_TRUE(owner_.ends.empty());
    EXPECT_FALSE(heardSelHero());
    // This reaches frame 35 of the 36 that two steps take. The report must come on the very next
    // frame, neither after the first step nor a frame early.
    frames(kStepFrames - 1);
    EXPECT_TRUE(owner_.ends.empty());
    frames(1);
    EXPECT_EQ(owner_.ends, std::vector<int>{3});
    EXPECT_TRUE(heardSelHero());
    EXPECT_EQ(tapped->getPosition(), placeCentre(3));
    // The ring now reads exactly as if it had been built with hero 3 selected.
    EXPECT_EQ(ids(), (std::vector<int>{2, 5, 4, 3, 1, 2, 5}));
    EXPECT_TRUE(view_->isCanMove());
    // Another second passes to show that the finished turn isn't reported twice.
    frames(60);
    EXPECT_EQ(owner_.ends.size(), 1u);
    // The frame shows the new hero's name.
    auto* name = view_->getFrame()->findByName("container_headName");
    ASSERT_NE(name, nullptr);
    if (auto* sprite = dynamic_cast<engine::Sprite*>(name)) {
        ASSERT_NE(sprite->getTexture(), nullptr);
    }
}

TEST_F(CarouselTest, TapsAndDragsThatTurnNothing) {
    struct Case {
        const char* what;
        engine::Vec2 from;
        engine::Vec2 to;
    };
    // Each case fails a different condition: the place is already in the middle, the start lies
    // beyond x 300 or above y 660, the finger ends 60 to the side but at the same height, or the
    // tap lies inside those limits yet touches no portrait.
    const Case cases[] = {
        {"tap on the middle", placeCentre(3), placeCentre(3)},
        {"drag begun right of x 300", {320, 395}, {320, 500}},
        {"drag begun above y 660", {62, 680}, {62, 500}},
        {"drag lifted at its start height", placeCentre(3), placeCentre(3) + engine::Vec2(60, 0)},
        {"tap beside every portrait", {290, 600}, {290, 600}},
    };
    for (const Case& c : cases) {
        build(2);
        frames(1);
        const std::vector<int> before = ids();
        begin(c.from);
        move(c.to);
        end(c.to);
        // Three steps last longer than the longest turn a tap makes, so a turn that started late
        // would show here.
        frames(3 * kStepFrames);
        EXPECT_EQ(ids(), before) << c.what;
        EXPECT_TRUE(owner_.ends.empty()) << c.what;
        EXPECT_TRUE(view_->isCanMove()) << c.what;
        view_->removeFromParent();
    }
}

TEST_F(CarouselTest, TouchRectanglesIncludeTheirEdges) {
    build(2);
    struct Case {
        engine::Vec2 point;
        int place;
    };
    // The first two points are opposite corners of place 1: x from -11.5 to 135.5 and y from
    // 589.95 to 690.05, centred on (62, 640). A point on the edge still counts, while (-12, 640),
    // half a unit further left, gives -1.
    const Case cases[] = {{{-11.5f, 690.05f}, 1}, {{135.5f, 589.95f}, 1}, {{20.75f, 580.775f}, 2},
                          {{60, 400}, 3},         {{270, 323.5f}, 3},     {{199.25f, 204.225f}, 4},
                          {{-11.5f, 99.95f}, 5},  {{-12, 640}, -1},       {{165, 735}, -1},
                          {{280, 395}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(view_->getTouchedIndex(c.point), c.place) << c.point.x << "," << c.point.y;
    EXPECT_GE(countLog("point.x:-11.500000"), 1);
}

TEST_F(CarouselTest, DragUpBringsTheHeroBelowIntoTheMiddle) {
    build(2);
    frames(1);
    // A positive distance moves the ring up: hero 5 goes from place 4 to the middle. The opposite
    // drag below brings hero 2 and the first order back.
    drag(placeCentre(3), 30);
    frames(kStepFrames);
    EXPECT_EQ(owner_.ends, std::vector<int>{5});
    EXPECT_EQ(ids(), (std::vector<int>{3, 1, 2, 5, 4, 3, 1}));
    drag(placeCentre(3), -30);
    frames(kStepFrames);
    EXPECT_EQ(owner_.ends, (std::vector<int>{5, 2}));
    EXPECT_EQ(ids(), (std::vector<int>{4, 3, 1, 2, 5, 4, 3}));
}

TEST_F(CarouselTest, AFingerHeldAwayFromItsStartTurnsAgainOnceEachStepSettles) {
    build(2);
    frames(1);
    begin(placeCentre(3));
    // The move is measured from where the finger went down, not from its last position. That is
    // why 45 above the start turns again after the first step, although the finger has travelled
    // just 5 since then.
    move(placeCentre(3) + engine::Vec2(0, 40));
    frames(kStepFrames);
    ASSERT_EQ(owner_.ends.size(), 1u);
    // Still held: the next move turns one place more.
    move(placeCentre(3) + engine::Vec2(0, 45));
    frames(kStepFrames);
    end(placeCentre(3) + engine::Vec2(0, 45));
    EXPECT_EQ(owner_.ends, (std::vector<int>{5, 4}));
    // Moves during a step are refused.
    begin(placeCentre(3));
    move(placeCentre(3) + engine::Vec2(0, 40));
    move(placeCentre(3) + engine::Vec2(0, 80));
    end(placeCentre(3) + engine::Vec2(0, 80));
    frames(3 * kStepFrames);
    // The second move came while the step was running, so the count goes from 2 to 3 and not to 4;
    // the refused move isn't kept for later either.
    EXPECT_EQ(owner_.ends.size(), 3u);
}

TEST_F(CarouselTest, HundredTurnsEachWayKeepTheWholeRing) {
    build(2);
    frames(1);
    for (float dy : {30.0f, -30.0f}) {
        for (int turn = 0; turn < 100; ++turn) {
            drag(placeCentre(3), dy);
            frames(kStepFrames);
            expectWholeRing(ids(), kRing);
            // Stops at the first broken turn, as otherwise each later turn would report the same
            // damage again.
            if (::testing::Test::HasFailure()) return;
        }
    }
    // Taps two places away as well.
    for (int turn = 0; turn < 20; ++turn) {
        // Even turns tap place 5 and odd ones place 1, ten of each, and a tap there takes two
        // steps, hence the doubled wait below.
        tapAt(placeCentre(turn % 2 == 0 ? 5 : 1));
        frames(2 * kStepFrames);
        expectWholeRing(ids(), kRing);
        if (::testing::Test::HasFailure()) return;
    }
    // 200 drags and 20 taps; a tap that turns two places still reports once.
    EXPECT_EQ(owner_.ends.size(), 220u);
    EXPECT_EQ(owner_.ends.back(), ids()[3]);
    // 100 steps up and 100 down bring the ring home, the 20 taps cancel out.
    EXPECT_EQ(ids(), (std::vector<int>{4, 3, 1, 2, 5, 4, 3}));
}

TEST_F(CarouselTest, LeavingTheStageMidTurnStopsTheTurnSilently) {
    build(2);
    frames(1);
    tapAt(placeCentre(5));  // two steps up
    // Nine frames is half of the first of two steps, so both a half-moved ring and a waiting
    // second step have to be dealt with.
    frames(kStepFrames / 2);
    const int refreshes = owner_.refreshes;
    // The screen is covered (the carousel leaves the stage but is not cleaned up).
    view_->removeFromParentAndCleanup(false);
    // Leaving the stage also lets go of the owner, so nothing later can call into a screen that
    // may be gone.
    EXPECT_EQ(view_->getOwerner(), nullptr);
    frames(kStepFrames);
    // Positions are taken one step after the removal and again four steps later. Equal lists mean
    // that no movement is still running in the background.
    std::vector<engine::Vec2> settled;
    for (headNode* head : view_->getHeads()) settled.push_back(head->getPosition());
    frames(4 * kStepFrames);
    std::vector<engine::Vec2> later;
    for (headNode* head : view_->getHeads()) later.push_back(head->getPosition());
    EXPECT_EQ(settled, later);
    EXPECT_TRUE(owner_.ends.empty());
    EXPECT_EQ(owner_.refreshes, refreshes);
    EXPECT_EQ(view_->getStepsLeft(), 0);
    EXPECT_TRUE(view_->isCanMove());
    EXPECT_FALSE(heardSelHero());
    // The cut must not leave heroes missing or spares out of line, whichever hero is in the middle
    // now.
    expectWholeRing(ids(), kRing);
    // Without an owner no new turn starts.
    view_->jumpToIndex(1);
    frames(3 * kStepFrames);
    EXPECT_EQ(view_->getStepsLeft(), 0);
    EXPECT_TRUE(view_->isCanMove());
}

TEST_F(CarouselTest, AnUnlockedHeroLosesItsLockWithoutATurn) {
    build(2);
    frames(1);
    UserData* profile = UserData::getInstance();
    auto lockOf = [](headNode* head) { return head->getChildByName("lock"); };
    for (headNode* head : view_->getHeads())
        EXPECT_EQ(lockOf(head) != nullptr, profile->getHeroById(head->getHeroId()) == nullptr)
            << head->getHeroId();
    // The rest of the test means something only while hero 4 starts out locked.
    ASSERT_EQ(profile->getHeroById(4), nullptr) << "the fresh profile should not own hero 4";
    const std::vector<int> before = ids();
    profile->addHero(4, 1, 0, 0, 0);
    frames(3 * kStepFrames);
    // Hero 4 has two portraits in this ring, at places 0 and 5, and the spare has to lose its lock
    // as well.
    for (headNode* head : view_->getHeads())
        if (head->getHeroId() == 4) {
            EXPECT_EQ(lockOf(head), nullptr);
        }
    EXPECT_EQ(ids(), before);
    EXPECT_TRUE(owner_.ends.empty());
}

TEST_F(CarouselTest, LockPictureSitsInThePortraitCorner) {
    build(2);
    UserData* profile = UserData::getInstance();
    for (headNode* head : view_->getHeads()) {
        // Owned heroes carry no lock picture, so their portraits are passed over.
        if (profile->getHeroById(head->getHeroId())) continue;
        engine::Node* lock = head->getChildByName("lock");
        ASSERT_NE(lock, nullptr);
        EXPECT_EQ(lock->getPosition(), engine::Vec2(80, 43));
    }
}

TEST_F(CarouselTest, PortraitsFadeWithTheirLockAndSwapPictures) {
    // Ids of zero and below give no portrait, so callers have to expect null.
    EXPECT_EQ(headNode::create(0), nullptr);
    EXPECT_EQ(headNode::create(-3), nullptr);
    headNode* head = headNode::create(2);
    ASSERT_NE(head, nullptr);
    // With cascading on, the opacity set on the portrait also reaches its children, so the lock
    // fades along with it.
    EXPECT_TRUE(head->isCascadeOpacityEnabled());
    EXPECT_GT(head->getContentSize().width, 0);
    // The same node takes on another hero, so a portrait can be reused without being built again.
    head->changeId(5);
    EXPECT_EQ(head->getHeroId(), 5);
    ASSERT_NE(head->getPortrait()->getTexture(), nullptr);
}

}  // namespace
