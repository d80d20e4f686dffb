/*
 * Lays out seven portraits on fixed places and turns them in steps of one place. initHead() builds
 * the portraits, a touch or jumpToIndex() sets direction_ and stepsLeft_, and moveHead() starts
 * one animated step on every portrait. Each animation ends in moveCompleted(), which waits for the
 * last one and then either starts the next step or ends the turn and tells the owner. released_
 * and settled_ bar new touches while a turn runs. The owner must be set before initHead() for the
 * lock pictures to be drawn at build time, and onExit() drops it.
 */
#include "views/LoopHeadView.h"

#include <cmath>
#include <cstdlib>

#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/event/Touch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/ImageView.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "views/LoopHeadViewDelegate.h"
#include "views/headNode.h"
#include "views/nodeAttr.h"

namespace {

constexpr const char* kFrameFile = "blazewingUI/Ani_roleChooseFrame.csb";
// A touch is taken only inside this corner of the carousel (its own coordinates).
constexpr float kTouchMaxX = 300;
constexpr float kTouchMaxY = 660;
// The touch rectangle of a place at scale 100 %, centred on the place.
constexpr double kTouchWidth = 210;
constexpr double kTouchHeight = 143;

// Null when no runtime exists; callers then skip adding or removing listeners.
engine::EventHub* hub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

std::string headNamePicture(int heroId) {
    return "blazewingUI/HeroPic/headNamePic_" + std::to_string(heroId) + ".png";
}

}  // namespace

const LoopHeadView::Place LoopHeadView::kPlaces[kPlaceCount] = {
    {-35, 735, 0, 55},  {62, 640, 40, 70}, {110, 520, 70, 85}, {165, 395, 100, 100},
    {110, 265, 70, 85}, {62, 150, 40, 70}, {-35, 55, 0, 55},
};

const std::vector<int>& LoopHeadView::heroRing() {
    static const std::vector<int> ring = {3, 1, 2, 5, 4};
    return ring;
}

LoopHeadView* LoopHeadView::create() {
    return engine::makeAutoreleased<LoopHeadView>();
}

bool LoopHeadView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    for (int i = 0; i < kPlaceCount; ++i) {
        const Place& p = kPlaces[i];
        places_.pushBack(nodeAttr::create(i, p.x, p.y, p.opacity, p.scale));
    }
    buildTouchRects();
    // A hero gained while the ring is up gets its lock state redrawn at once. The destructor takes
    // this listener away through ListenerRecorder.
    events::listen(this, events::kUdcAddHero, [this] {
        if (owner_) owner_->refreshLockState(heads_);
    });
    return true;
}

LoopHeadView::~LoopHeadView() {
    ListenerRecorder::getInstance()->remove(this);
    // The three handlers capture this, so they are emptied before the listener is let go; a
    // reference held elsewhere could otherwise call into a dead carousel.
    if (touchListener_) {
        touchListener_->onTouchBegan = nullptr;
        touchListener_->onTouchMoved = nullptr;
        touchListener_->onTouchEnded = nullptr;
        if (engine::EventHub* h = hub(); h && !touchListener_->isRemoved())
            h->removeListener(touchListener_.get());
    }
    // The steps' completion calls point back at the carousel.
    for (headNode* head : heads_) head->stopAllActions();
    if (frame_) frame_->stopAllActions();
}

// "begin" is the top left corner and "end" the bottom right, with y growing upward. Place 3 at
// (165, 395) and 100 % gives (60, 466.5) to (270, 323.5). The spare places 0 and 6 get no
// rectangle.
void LoopHeadView::buildTouchRects() {
    for (int i = 1; i <= 5; ++i) {
        const Place& p = kPlaces[i];
        const double halfW = kTouchWidth * p.scale / 100.0 / 2;
        const double halfH = kTouchHeight * p.scale / 100.0 / 2;
        touchRects_[i]["begin"] =
            engine::Vec2(static_cast<float>(p.x - halfW), static_cast<float>(p.y + halfH));
        touchRects_[i]["end"] =
            engine::Vec2(static_cast<float>(p.x + halfW), static_cast<float>(p.y - halfH));
    }
}

nodeAttr* LoopHeadView::getNodeAttrByIndex(int place) const {
    if (place < 0 || place >= static_cast<int>(places_.size())) return nullptr;
    return places_.at(static_cast<std::size_t>(place));
}

headNode* LoopHeadView::getHeadAtPlace(int place) const {
    for (headNode* head : heads_)
        if (head->getIndex() == place) return head;
    return nullptr;
}

// Checks the whole list before it creates anything, so a refused call leaves the carousel as it
// was. Once portraits exist, a further call is refused too.
void LoopHeadView::initHead(const std::vector<int>& heroIds, int selected) {
    if (heroIds.size() != static_cast<std::size_t>(kHeroCount) || selected <= 0) {
        engine::log("LoopHeadView: needs %d hero ids and a selected hero, got %d ids, selected %d",
                    kHeroCount, static_cast<int>(heroIds.size()), selected);
        return;
    }
    for (int id : heroIds) {
        if (id < 1) {
            engine::log("LoopHeadView: hero id %d cannot have a portrait", id);
            return;
        }
    }
    if (!heads_.empty()) {
        engine::log("LoopHeadView: the ring is already built");
        return;
    }

    // k ends as the index of the selected hero. An id that is not in the list leaves k at 5, which
    // wraps to the same layout as index 0.
    int k = kHeroCount;
    for (int j = 0; j < kHeroCount; ++j)
        if (heroIds[static_cast<std::size_t>(j)] == selected) {
            k = j;
            break;
        }
    int entries[kPlaceCount] = {0, 0, 0, 0, 0, 0, 0};
    for (int j = 0; j < kHeroCount; ++j) {
        // Shifts the list so that index k lands on m = 2, the middle place 3. For 3, 1, 2, 5, 4
        // with hero 3 selected, k is 0, hero 3 gets m = 2 and hero 5 gets 5, wrapped to 0. The
        // seven places then read 2, 5, 4, 3, 1, 2, 5, with the spares repeating places 5 and 1.
        int m = 2 - k + j;
        while (m < 0) m += kHeroCount;
        while (m >= kHeroCount) m -= kHeroCount;
        const int id = heroIds[static_cast<std::size_t>(j)];
        entries[m + 1] = id;
        if (m == 0) entries[6] = id;
        if (m == kHeroCount - 1) entries[0] = id;
    }

    for (int i = 0; i < kPlaceCount; ++i) {
        headNode* head = headNode::create(entries[i]);
        if (!head) continue;
        const nodeAttr* place = getNodeAttrByIndex(i);
        head->setIndex(i);
        head->setPosition(static_cast<float>(place->x), static_cast<float>(place->y));
        head->setScale(place->scaleFactor());
        head->setOpacity(place->opacityByte());
        head->setTouchEnabled(false);
        // The name comes from the hero id, so a spare and its visible twin share it; portraits are
        // told apart by getIndex() instead.
        addChild(head, 0, "head_" + std::to_string(entries[i]));
        heads_.push_back(head);
    }

    engine::Timeline* timeline = nullptr;
    frame_ = engine::LayoutLoader::createNodeWithTimeline(kFrameFile, &timeline);
    if (frame_) {
        frameTimeline_.reset(timeline);
        showHeadName(selected);
        const nodeAttr* middle = getNodeAttrByIndex(kMiddlePlace);
        frame_->setPosition(static_cast<float>(middle->x), static_cast<float>(middle->y));
        addChild(frame_, 99);
    }

    if (owner_) owner_->refreshLockState(heads_);

    if (!touchListener_) {
        touchListener_.reset(engine::TouchOneByOneListener::create());
        // Touches are not swallowed, so other controls of the screen can still get them.
        touchListener_->setSwallowTouches(false);
        touchListener_->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
        touchListener_->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
        touchListener_->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
        if (engine::EventHub* h = hub()) h->addListener(touchListener_.get(), this);
    }
}

// Accepts either kind of picture node. With another kind, or none, dynamic_cast gives null and the
// name stays as it is.
void LoopHeadView::showHeadName(int heroId) {
    if (!frame_) return;
    engine::Node* name = frame_->findByName("container_headName");
    if (auto* sprite = dynamic_cast<engine::Sprite*>(name))
        sprite->setTexture(headNamePicture(heroId));
    else if (auto* image = dynamic_cast<engine::ui::ImageView*>(name))
        image->loadTexture(headNamePicture(heroId));
}

// ---- touches -------------------------------------------------------------------------------

bool LoopHeadView::onTouchBegan(engine::Touch* touch) {
    if (!isCanMove()) return false;
    touchStart_ = convertToNodeSpace(touch->getLocation());
    if (touchStart_.x > kTouchMaxX || touchStart_.y > kTouchMaxY) return false;
    // 0 stands for a tap until a move away from the start height sets a direction.
    direction_ = 0;
    return true;
}

// Compares with the height where the touch began, not with the previous move. A finger kept above
// the start thus asks for another step upward with the first move event after each step has ended.
void LoopHeadView::onTouchMoved(engine::Touch* touch) {
    if (!isCanMove()) return;
    const engine::Vec2 point = convertToNodeSpace(touch->getLocation());
    if (point.y == touchStart_.y) {
        direction_ = 0;
        return;
    }
    // Set before moveHead(), which puts both flags back to true itself when there is no owner to
    // turn for.
    released_ = false;
    settled_ = false;
    direction_ = point.y > touchStart_.y ? 1 : 2;
    stepsLeft_ = 1;
    moveHead();
}

void LoopHeadView::onTouchEnded(engine::Touch* /*touch*/) {
    // Direction 0 means a tap, or a finger that came back to its start height. After a drag only
    // released_ is set here; a step still running holds settled_ at false until it ends.
    if (direction_ == 0) {
        if (!isCanMove()) return;
        const int place = getTouchedIndex(touchStart_);
        if (place >= 1 && place <= 5) jumpToIndex(place);
        return;
    }
    if (stopTime_ > 0)
        scheduleOnce([this](float) { released_ = true; }, stopTime_, "LoopHeadView.release");
    else
        released_ = true;
}

int LoopHeadView::getTouchedIndex(const engine::Vec2& point) {
    engine::log("point.x:%f", static_cast<double>(point.x));
    engine::log("point.y:%f", static_cast<double>(point.y));
    // Some neighbouring rectangles overlap slightly, and the lower place number wins: (150, 462)
    // lies in both 2 and 3 and returns 2.
    for (int i = 1; i <= 5; ++i) {
        const engine::Vec2& begin = touchRects_[i]["begin"];
        const engine::Vec2& end = touchRects_[i]["end"];
        if (begin.x <= point.x && point.x <= end.x && end.y <= point.y && point.y <= begin.y)
            return i;
    }
    return -1;
}

// ---- turning -------------------------------------------------------------------------------

void LoopHeadView::jumpToIndex(int place) {
    if (place < 1 || place > 5 || place == kMiddlePlace) return;
    released_ = false;
    settled_ = false;
    // Place 1 lies above the middle, so the ring moves down two steps; place 4 needs one step up.
    // isCanMove() is not tested here; onTouchEnded() does that before it calls.
    direction_ = place < kMiddlePlace ? 2 : 1;
    stepsLeft_ = std::abs(place - kMiddlePlace);
    moveHead();
}

void LoopHeadView::moveHead() {
    // Without an owner (the carousel has left the stage) nobody would hear where a turn ends,
    // so none starts; the carousel is left ready for the next touch.
    if (!owner_ || heads_.empty()) {
        stepsLeft_ = 0;
        settled_ = true;
        released_ = true;
        return;
    }
    if (frameTimeline_) frameTimeline_->play(0, frameTimeline_->getEndFrame(), false);
    idAtPlace1_ = 0;
    idAtPlace5_ = 0;
    headsArrived_ = 0;
    const int d = direction_ == 1 ? -1 : 1;
    for (headNode* head : heads_) {
        // An upward turn lowers the place number. The portrait leaving one end wraps to the other,
        // from 0 to 6 or back, and is not seen crossing because both places have opacity 0.
        int place = head->getIndex() + d;
        if (place < 0) place = kPlaceCount - 1;
        if (place >= kPlaceCount) place = 0;
        // Notes who will stand at the visible ends, because the spares must copy them after the
        // step.
        if (place == 1) idAtPlace1_ = head->getHeroId();
        if (place == 5) idAtPlace5_ = head->getHeroId();
        const nodeAttr* target = getNodeAttrByIndex(place);
        // Drops an older step together with its completion call, which would otherwise be counted
        // towards this one.
        head->stopAllActions();
        head->runAction(engine::Sequence::create(
            engine::Together::create(
                engine::MoveTo::create(stepDuration_, engine::Vec2(static_cast<float>(target->x),
                                                                   static_cast<float>(target->y))),
                engine::ScaleTo::create(stepDuration_, target->scaleFactor()),
                engine::FadeTo::create(stepDuration_, target->opacityByte())),
            engine::Call::create([this] { moveCompleted(); })));
        // The index names the target place from the start of the animation; moveCompleted() and
        // the next step both rely on it.
        head->setIndex(place);
    }
}

void LoopHeadView::moveCompleted() {
    // One call comes from each portrait, so with seven of them the first six return here.
    if (++headsArrived_ < static_cast<int>(heads_.size())) return;
    // The owner may drop the carousel from its parent while it is told.
    engine::RefPtr<LoopHeadView> keepAlive(this);
    // A turn cut short (the carousel left the stage and the count was cleared) ends here too.
    const bool lastStep = stepsLeft_ <= 1;
    for (headNode* head : heads_) {
        if (lastStep && head->getIndex() == kMiddlePlace && owner_) {
            owner_->dragEndNode(head->getHeroId());
            SoundMgr::playSound("selHero");
            showHeadName(head->getHeroId());
        }
        // The spares take on the hero of the far end while they are invisible. From 4, 3, 1, 2, 5,
        // 4, 3 a downward step leaves 3, 4, 3, 1, 2, 5, 4, and the upper spare then becomes 5 to
        // match place 5.
        if (head->getIndex() == 0 && idAtPlace5_ > 0) head->changeId(idAtPlace5_);
        if (head->getIndex() == kPlaceCount - 1 && idAtPlace1_ > 0) head->changeId(idAtPlace1_);
    }
    headsArrived_ = 0;
    if (lastStep) {
        stepsLeft_ = 0;
        settled_ = true;
        released_ = true;
        // Tested again because the carousel may have left the stage during dragEndNode(), and
        // onExit() clears owner_.
        if (owner_) owner_->refreshLockState(heads_);
    } else {
        --stepsLeft_;
        moveHead();
    }
}

void LoopHeadView::onExit() {
    Widget::onExit();
    // With no owner and no steps left, a running turn ends at its next completion, and no new one
    // starts until setOwerner() is called again.
    owner_ = nullptr;
    stepsLeft_ = 0;
}
