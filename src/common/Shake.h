#pragma once
// A timed jitter around the target's position: zero at the start, full strength at the end,
// and the target put back where it was when the action stops.

#include "engine/sched/Action.h"

class Shake : public engine::ActionInterval {
public:
    static Shake* create(float duration, float strength);
    static Shake* create(float duration, float strengthX, float strengthY);
    bool init(float duration, float strengthX, float strengthY);

    Shake* clone() const override;
    // The same duration with both strengths negated.
    Shake* reverse() const override;
    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;

    float getStrengthX() const { return strengthX_; }
    float getStrengthY() const { return strengthY_; }

protected:
    Shake() = default;
    ENGINE_CREATABLE;

private:
    float strengthX_ = 0, strengthY_ = 0;
    float startX_ = 0, startY_ = 0;
};
