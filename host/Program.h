#pragma once
// The desktop program: sets up files, the view and the game, then runs frames.
//
// Headless (or when no window can be opened) it steps at a fixed 1/60 s and draws only the
// frames it captures; with a window it runs in real time at the animation interval. With a
// screenshot folder every N-th frame is written there as shot-NNNNNN.png (the frame number).

#include <cstdint>
#include <string>

#include "host/Options.h"

namespace host {

// Returns the process exit code: 0 on success, 1 when something the run needs failed
// (launch, the screenshot folder, a screenshot).
int run(const Options& options);

// $XDG_DATA_HOME/blazewing/, else ~/.local/share/blazewing/, else ./blazewing-data/.
std::string defaultWritableDir();
// The content built with the program.
std::string defaultContentDir();
// "shot-" + the frame number in six digits + ".png".
std::string screenshotName(uint64_t frame);

}  // namespace host
