#pragma once
// How the profile raises its events: on the running runtime's hub, nothing when none runs.
// An int payload is the address of a copy that lives for the dispatch.

namespace userdata {

void raise(const char* name, void* payload);
void raiseInt(const char* name, int value);

}  // namespace userdata
