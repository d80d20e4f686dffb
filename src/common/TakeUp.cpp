/*
 * Asks the installed hook whether a result is taken up, and answers `ready` unchanged when none is
 * set.
 */
#include "common/TakeUp.h"

namespace replay {

namespace {

TakeUpHook& hook() {
    static TakeUpHook installed;
    return installed;
}

}  // namespace

bool takeUp(const std::string& what, bool ready) {
    if (const TakeUpHook& installed = hook()) return installed(what, ready);
    return ready;
}

void setTakeUpHook(TakeUpHook installed) {
    hook() = std::move(installed);
}

}  // namespace replay
