// The deferred save asked for by menus after a spend or an award.

#include <cstdint>

#include "engine/app/Runtime.h"
#include "player/UserData.h"

namespace {

// The runtime and frame whose save is already queued; a queue that is never drained (its
// runtime gone) leaves nothing pending for the next one.
struct PendingSave {
    uint64_t generation = 0;
    uint64_t frame = 0;
    bool queued = false;
};

PendingSave pending;

}  // namespace

void UserData::saveSoon() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) {
        saveData();
        return;
    }
    const uint64_t generation = runtime->getGeneration();
    const uint64_t frame = runtime->getFrameCount();
    if (pending.queued && pending.generation == generation && pending.frame == frame) return;
    pending = PendingSave{generation, frame, true};
    // The profile is looked up when the task runs: it may have been replaced meanwhile.
    runtime->getGameThreadQueue().post([] {
        pending.queued = false;
        if (UserData* profile = UserData::peekInstance()) profile->saveData();
    });
}
