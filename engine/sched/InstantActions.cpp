#include "engine/sched/InstantActions.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

Call* Call::create(std::function<void()> fn) { return makeAutoreleased<Call>(std::move(fn)); }

bool Call::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

Call* Call::clone() const { return create(fn_); }
Call* Call::reverse() const { return create(fn_); }

void Call::update(float) {
    // Kept alive for the call: the function may drop the last other reference to this action.
    RefPtr<Call> self(this);
    if (fn_) fn_();
}

Hide* Hide::create() { return makeAutoreleased<Hide>(); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

Show* Show::create() { return makeAutoreleased<Show>(); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

RemoveSelf* RemoveSelf::create() { return makeAutoreleased<RemoveSelf>(); }
RemoveSelf* RemoveSelf::clone() const { return create(); }
RemoveSelf* RemoveSelf::reverse() const { return create(); }
void RemoveSelf::update(float) {
    if (!target_) return;
    // Held across the removal: the parent may hold the only other reference.
    RefPtr<Node> target(target_);
    target->removeFromParentAndCleanup(true);
}

}  // namespace engine
