/*
 * Plays the game by itself twice without drawing, once from an empty folder and once from a copy
 * of a prepared profile, and counts the texts that do not fit. runTextFitOption() reads the
 * arguments, makes the scratch folders and hands one shared watch to both playRoad() calls. Each
 * call sets process-wide state (the stepped clock, the job registry, the view factory), runs
 * frames until the road ends or the frame cap is reached, and puts that state back for the next.
 */
#include "host/TextFitCheck.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/sdl/SdlSystem.h"
#include "host/DesktopHost.h"
#include "host/Options.h"
#include "host/Program.h"
#include "hostapi/Game.h"
#include "hostapi/TextFit.h"

#ifndef BW_DEFAULT_CONTENT_DIR
#define BW_DEFAULT_CONTENT_DIR "content"
#endif
#ifndef BW_VETERAN_PROFILE
#define BW_VETERAN_PROFILE "tests/fixtures/profiles/veteran/user.xml"
#endif

namespace host {

namespace {

namespace fs = std::filesystem;

// The roads' runs repeat exactly: the seed and the clock of the recorded fixtures.
constexpr uint32_t kSeed = 1;
constexpr int64_t kClockMillis = 1767225600LL * 1000;

// One road, headless, from the profile in `writable` (none: a fresh one), to its end.
bool playRoad(const char* road, const std::string& content, const std::string& writable,
              hostapi::TextFitWatch& watch) {
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = kSeed;
    options.contentDir = content;
    options.writableDir = writable;
    // The clock is started before the folders, settings and game are set up, so anything that
    // reads the time during the launch already gets the fixed start.
    engine::startSteppedWallClock(kClockMillis);
    engine::JobRegistry::instance().setWaitForHandOffs(true);
    const RunFolders folders = prepareRun(options);
    applyRunSettings(options, folders.seed);
    // Must be installed before launchGame(), which gives the runtime a view of the installed
    // factory's kind; this one opens no window.
    engine::View::setFactory(
        [](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
            return engine::HeadlessView::create(title, rect, zoom);
        });
    std::unique_ptr<engine::Application> game;
    bool ended = false;
    if (launchGame(options, game)) {
        // The inner block makes the host and the runner, both built on this runtime, go away
        // before endGame() ends it.
        engine::Runtime* runtime = engine::Runtime::getInstance();
        {
            // The quit window's host call ends the run, as on the desktop.
            DesktopHost desktopHost(*runtime);
            engine::FrameRunner runner(runtime);
            runner.setWaitForJobs(true);
            for (int64_t frame = 0; frame < kAutoplayFrameCap; ++frame) {
                // The quit window's quit ends the program: the road's own end.
                if (hostapi::roadEnded() || runtime->isEndRequested()) {
                    ended = true;
                    break;
                }
                followView(*runtime);
                runtime->setDrawEnabled(false);
                runner.step();
                // The wall clock moves by the step just run, so it follows the frames and not the
                // speed of the machine.
                engine::advanceSteppedWallClock(runner.getStep());
                watch.afterFrame();
            }
        }
        endGame(game);
    }
    // Reached after a failed launch too, where launchGame() has already destroyed the runtime and
    // endGame() is skipped.
    engine::View::setFactory(nullptr);
    engine::JobRegistry::instance().setWaitForHandOffs(false);
    engine::stopSteppedWallClock();
    if (!ended) std::printf("text fit: the %s road did not reach its end\n", road);
    return ended;
}

std::string scratchFolder() {
    // A writable array, because mkdtemp replaces the X's in place with the name it made. On
    // failure it returns null and the caller gets an empty string.
    char pattern[] = "/tmp/blazewing-text-fit-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return made ? std::string(made) + "/" : std::string();
}

int usageError(const char* message) {
    std::fprintf(stderr, "blazewing: %s\nusage: blazewing --check-text-fit [--content DIR]\n",
                 message);
    return kUsageExitCode;
}

}  // namespace

// Returns nothing when the first argument is another one, so the caller goes on with a normal run;
// otherwise the value is the exit code.
std::optional<int> runTextFitOption(int argc, const char* const* argv) {
    if (argc < 2 || std::string(argv[1]) != "--check-text-fit") return std::nullopt;
    std::string content = BW_DEFAULT_CONTENT_DIR;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        // A final --content with no value after it falls through to the usage error.
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg.rfind("--content=", 0) == 0) {
            // The prefix is 10 characters long: "--content=data" gives "data", and a bare
            // "--content=" gives an empty name that is refused below.
            content = arg.substr(10);
        } else {
            return usageError(("--check-text-fit does not take " + arg).c_str());
        }
    }
    if (content.empty() || !fs::is_directory(content))
        return usageError(("no content folder " + content).c_str());
    // The roads' own log lines would bury the faults; only the faults and the summary are shown.
    engine::setLogToStderr(false);
    hostapi::TextFitWatch watch;
    bool played = true;
    const std::string fresh = scratchFolder(), veteran = scratchFolder();
    std::error_code ec;
    // The folder tests come first, so the copy is tried only when both folders exist.
    if (fresh.empty() || veteran.empty() ||
        !fs::copy_file(BW_VETERAN_PROFILE, veteran + "user.xml", ec)) {
        std::printf("text fit: cannot prepare the profiles (%s)\n", BW_VETERAN_PROFILE);
        played = false;
    } else {
        played = playRoad("fresh profile's", content, fresh, watch) && played;
        // The call stands left of && so that this road is played, and its faults counted, even
        // when the first did not reach its end.
        played = playRoad("veteran's", content, veteran, watch) && played;
    }
    engine::sdlShutdown();
    fs::remove_all(fresh, ec);
    fs::remove_all(veteran, ec);
    std::printf("text fit: %d screens and windows, %d faults\n", watch.surfacesChecked(),
                watch.faults());
    // No faults is not enough for 0: a road cut short has left screens unchecked, so it gives 1 as
    // well.
    return played && watch.faults() == 0 ? 0 : 1;
}

}  // namespace host
