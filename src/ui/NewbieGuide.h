#pragma once
// The tutorial overlay, one per screen: it dims the screen except a square around the current
// step's target, points at it with a hand, shows the step's talk, and keeps touches outside
// the target from reaching anything. In the first battle it also follows the battle's events
// and moves the tutorial on when the player does what the step asks.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "ui/BaseUI.h"

namespace engine {
class ClipNode;
class Touch;
}  // namespace engine

class NewbieGuide : public BaseUI {
  public:
    // Created on first use, autoreleased; lives as long as a screen holds it as "guide".
    static NewbieGuide* getInstance();
    static NewbieGuide* _instance;

    // Where a step's target is looked for.
    enum class TargetKind { Hero, WholeLayer, Path, Find };
    // A flag a step sets; Keep leaves the instance's current value.
    enum class Flag { Keep, Off, On };
    struct Step {
        int step;
        int screenTag;  // the pop-up layer's tag; 0 for any screen
        TargetKind kind;
        // Path: names child by child from the pop-up layer ("*" is the first child);
        // Find: one name searched depth-first.
        std::vector<std::string> names;
        Flag blockOutside;
        Flag showHand;
    };
    static const std::vector<Step>& steps();
    // The row of `step`, or null.
    static const Step* findStep(int step);

    // Shows the current step's guide when its target is on this screen.
    void addGuide();
    // Moves the tutorial counter on by `kind` (UserData::addNewbieGuideCnt), then shows the
    // next step's guide on a fresh instance.
    void nextGuide(int kind);
    // Takes the shown guide away, then runs `done`. The guide taken away stays alive until the
    // end of the frame, so a handler of its own that called this may return safely.
    void removeGuide(std::function<void()> done);

    void showGuide();
    void showGuideTip();
    void showTalk();
    // The current step's target on this screen, or null (logged with the counter).
    engine::Node* getTarget();
    // A battle trigger: {1, wave}, {2, prop type}, {3, skill id mod 10}, {4, 0}.
    void checkNewGuide(std::pair<int, int> trigger);
    // The guide's touch handler: true takes (and swallows) the touch.
    bool TouchBegan(engine::Touch* touch) override;
    void TouchMoved(engine::Touch*) {}
    void TouchEnded(engine::Touch*) {}

    bool isBlockOutside() const { return blockOutside_; }
    bool isShowHand() const { return showHand_; }
    const engine::Rect& getHoleRect() const { return hole_; }
    const engine::Vec2& getTargetCentre() const { return targetCentre_; }
    engine::ClipNode* getClipper() const { return clipper_; }

    bool init() override;

  protected:
    NewbieGuide() = default;
    ~NewbieGuide() override;
    ENGINE_CREATABLE;

  private:
    // UserData::addNewbieGuideCnt(0), then showGuide().
    void advance();
    void applyFlags(const Step& step);
    engine::Node* battleOps() const;
    void showSkillButtons(bool visible) const;

    engine::ClipNode* clipper_ = nullptr;
    engine::Size targetSize_;
    engine::Vec2 targetCentre_;
    engine::Rect hole_;
    engine::Vec2 talkPos_;
    bool blockOutside_ = true;
    bool showHand_ = true;
    engine::Node* talkNode_ = nullptr;
    int lastWave_ = 0;
};
