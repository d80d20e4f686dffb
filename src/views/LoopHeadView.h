#pragma once
// The hero carousel: a vertical ring of seven hero portraits at the left edge of the menu
// screens. Five places are visible (1-5, the middle one, 3, holds the selected hero); places
// 0 and 6 are invisible spares above and below that repeat the hero at the far end on the
// other side, so a step in either direction always has a portrait to bring in.
//
// A vertical drag turns the ring one place per 0.3 s step while the finger stays away from
// its start height; a tap on a visible portrait turns the ring until it stands in the middle.
// When a turn ends the owner hears which hero is in the middle. The ring takes exactly the
// five heroes; any other list is logged and nothing is built.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Timeline;
class Touch;
class TouchOneByOneListener;
}  // namespace engine

class headNode;
class nodeAttr;
class LoopHeadViewDelegate;

class LoopHeadView : public engine::ui::Widget {
  public:
    static constexpr int kPlaceCount = 7;
    static constexpr int kMiddlePlace = 3;
    static constexpr int kHeroCount = 5;

    // The five heroes in the ring order every menu screen builds the carousel with.
    static const std::vector<int>& heroRing();

    static LoopHeadView* create();
    bool init() override;

    void setOwerner(LoopHeadViewDelegate* owner) { owner_ = owner; }
    LoopHeadViewDelegate* getOwerner() const { return owner_; }

    // Builds the ring from the five hero ids in ring order, `selected` in the middle.
    void initHead(const std::vector<int>& heroIds, int selected);
    // Turns the ring until the portrait at `place` (1-5) is in the middle.
    void jumpToIndex(int place);
    // One step of the current turn.
    void moveHead();
    // Called by each portrait when its step has ended.
    void moveCompleted();

    bool isCanMove() const { return released_ && settled_; }
    // The visible place (1-5) whose touch rectangle holds `point` (carousel coordinates), or -1.
    int getTouchedIndex(const engine::Vec2& point);
    nodeAttr* getNodeAttrByIndex(int place) const;
    void setStopTime(float seconds) { stopTime_ = seconds; }

    // ---- what the ring shows ----
    std::vector<headNode*>& getHeads() { return heads_; }
    // The portrait standing at `place`, or null.
    headNode* getHeadAtPlace(int place) const;
    engine::Node* getFrame() const { return frame_; }
    int getStepsLeft() const { return stepsLeft_; }
    int getDirection() const { return direction_; }
    float getStepDuration() const { return stepDuration_; }

    void onExit() override;

    // The seven places' x, y, opacity % and scale %.
    struct Place {
        int x, y, opacity, scale;
    };
    static const Place kPlaces[kPlaceCount];

  protected:
    LoopHeadView() = default;
    ~LoopHeadView() override;
    ENGINE_CREATABLE;

  private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void showHeadName(int heroId);
    void buildTouchRects();

    LoopHeadViewDelegate* owner_ = nullptr;
    std::map<int, std::map<std::string, engine::Vec2>> touchRects_;
    int stepsLeft_ = 0;
    std::vector<headNode*> heads_;   // children of the carousel
    engine::Node* frame_ = nullptr;  // a child
    engine::RefPtr<engine::Timeline> frameTimeline_;
    engine::RetainList<nodeAttr> places_;
    float stepDuration_ = 0.3f;
    engine::Vec2 touchStart_;
    int direction_ = 0;  // 0 none, 1 the ring moves up, 2 the ring moves down
    bool released_ = true;
    bool settled_ = true;
    int headsArrived_ = 0;
    int idAtPlace5_ = 0;
    int idAtPlace1_ = 0;
    float stopTime_ = 0;
    engine::RefPtr<engine::TouchOneByOneListener> touchListener_;
};
