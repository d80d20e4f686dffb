#include "host/DesktopHost.h"

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "hostapi/HostCalls.h"

namespace host {

DesktopHost::DesktopHost(engine::Runtime& runtime) {
    engine::Runtime* target = &runtime;
    JniUtil::setHostSink([target](const JniUtil::HostCall& call) {
        engine::log("host call: %s", JniUtil::describe(call).c_str());
        if (call.method == "showQuitDialog") {
            // The player confirmed quitting: the frame loop stops and the run shuts down.
            target->end();
        } else if (call.method == "clickFeedback") {
            // Posted to the channel: the game hears it on a later frame.
            HostEntry::setFeedbackStatus(1);
        }
    });
}

DesktopHost::~DesktopHost() {
    JniUtil::setHostSink(nullptr);
}

}  // namespace host
