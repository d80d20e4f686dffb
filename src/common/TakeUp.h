#pragma once
// Where the game takes up the result of work done on another thread (the title page's
// background reads), so that the frame it happens at is part of a recording. In a window that
// frame depends on how fast the thread was; a replay waits for every hand-off, so its results
// are there early, and it is held back to the recorded frame instead.

#include <functional>
#include <string>

namespace replay {

// Whether the game takes `what` up now. `ready`: the result is there. Without a recorder or a
// replay this is `ready`; while recording, the same, and the frame of each take-up is written
// down; while replaying, true from the recorded frame of this take-up on.
bool takeUp(const std::string& what, bool ready);

// Set by the recorder and the replay; empty removes it.
using TakeUpHook = std::function<bool(const std::string& what, bool ready)>;
void setTakeUpHook(TakeUpHook hook);

}  // namespace replay
