#pragma once
// A hero carousel of the five heroes on a plain screen at the origin (carousel coordinates are
// design coordinates), told to an owner that records what it hears, and touches injected
// through the event hub. Frames are 1/60 s.

#include <string>
#include <vector>

#include "game/WindowFixture.h"
#include "views/LoopHeadView.h"
#include "views/LoopHeadViewDelegate.h"
#include "views/headNode.h"

namespace carouseltest {

class RecordingOwner : public LoopHeadViewDelegate {
  public:
    void dragEndNode(int heroId) override { ends.push_back(heroId); }
    void refreshLockState(std::vector<headNode*>& heads) override {
        ++refreshes;
        LoopHeadViewDelegate::refreshLockState(heads);
    }
    std::vector<int> ends;
    int refreshes = 0;
};

class CarouselTest : public windowtest::WindowTest {
  protected:
    void TearDown() override {
        view_.reset();
        WindowTest::TearDown();
    }

    // The order every screen passes.
    const std::vector<int> kRing = {3, 1, 2, 5, 4};

    LoopHeadView* build(int selected, const std::vector<int>& ids) {
        view_.reset(LoopHeadView::create());
        view_->setOwerner(&owner_);
        view_->initHead(ids, selected);
        engine::Runtime::getInstance()->getRunningScene()->addChild(view_.get());
        return view_.get();
    }
    LoopHeadView* build(int selected) { return build(selected, kRing); }

    // Hero id at places 0-6 (0 where no portrait stands).
    std::vector<int> ids() const {
        std::vector<int> out;
        for (int place = 0; place < LoopHeadView::kPlaceCount; ++place) {
            headNode* head = view_->getHeadAtPlace(place);
            out.push_back(head ? head->getHeroId() : 0);
        }
        return out;
    }

    void begin(engine::Vec2 at) {
        hub()->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, at);
    }
    void move(engine::Vec2 at) { hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, at); }
    void end(engine::Vec2 at) { hub()->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, at); }
    void tapAt(engine::Vec2 at) {
        begin(at);
        end(at);
    }
    // A drag that leaves its start height by `dy` and is lifted there.
    void drag(engine::Vec2 from, float dy) {
        begin(from);
        move(from + engine::Vec2(0, dy));
        end(from + engine::Vec2(0, dy));
    }
    static engine::Vec2 placeCentre(int place) {
        const LoopHeadView::Place& p = LoopHeadView::kPlaces[place];
        return engine::Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
    }

    RecordingOwner owner_;
    engine::RefPtr<LoopHeadView> view_;
};

}  // namespace carouseltest
