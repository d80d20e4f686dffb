#pragma once
// The desktop program: sets up files, the view and the game, then runs frames.
//
// Headless (or when no window can be opened) it steps at a fixed 1/60 s and draws only the
// frames it captures; with a window it runs in real time at the animation interval. With a
// screenshot folder every N-th frame is written there as shot-NNNNNN.png (the frame number).

#include <cstdint>
#include <memory>
#include <string>

#include "host/Options.h"

namespace engine {
class Application;
class Runtime;
}  // namespace engine

namespace host {

// Returns the process exit code: 0 on success, 1 when something the run needs failed
// (launch, the screenshot folder, a screenshot), 2 (one log line, before anything plays) when
// the content folder is missing, not a folder or empty, or the writable folder cannot be
// created or written, or --battle names a level the tables do not have.
int run(const Options& options);

// The steps of a run that the desktop loop and the browser's frame callback share.
struct RunFolders {
    uint32_t seed = 0;
    std::string content;   // absolute
    std::string writable;  // absolute
};
// Seeds every generator (logging the seed) and sets the content and writable folders.
RunFolders prepareRun(const Options& options);
// The runtime's settings the game reads (headless, seed, autoplay, ...).
void applyRunSettings(const Options& options, uint32_t seed);
// Starts the game (or a demo scene) and gives the runtime a view of the installed factory's
// kind. False (logged, runtime destroyed) when the game did not start.
bool launchGame(const Options& options, std::unique_ptr<engine::Application>& game);
// After the last frame: saves and drops the profile, lets requests still running finish
// (briefly), ends the game and the runtime and frees the cached fonts and textures.
void endGame(std::unique_ptr<engine::Application>& game);
// Gives the runtime the renderer of the view it has now (the game may replace the view).
void followView(engine::Runtime& runtime);

// $XDG_DATA_HOME/blazewing/, else ~/.local/share/blazewing/, else ./blazewing-data/.
std::string defaultWritableDir();
// The content built with the program.
std::string defaultContentDir();
// "shot-" + the frame number in six digits + ".png".
std::string screenshotName(uint64_t frame);

}  // namespace host
