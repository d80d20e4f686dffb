// The deferred save asked for by menus after a spend or an award.

#include "engine/app/Runtime.h"
#include "player/UserData.h"

namespace {

// A save is already queued for the end of this frame.
bool savePending = false;

}  // namespace

void UserData::saveSoon() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) {
        saveData();
        return;
    }
    if (savePending) return;
    savePending = true;
    // The profile is looked up when the task runs: it may have been replaced meanwhile.
    runtime->getGameThreadQueue().post([] {
        savePending = false;
        if (UserData* profile = UserData::peekInstance()) profile->saveData();
    });
}
