#include "host/Program.h"

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include <unistd.h>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/io/Files.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/sdl/SdlSystem.h"
#include "engine/platform/sdl/SdlWindowView.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Caches.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Scene.h"
#include "host/DesktopHost.h"
#include "host/EngineDemo.h"
#include "host/GameEntry.h"
#include "host/ReplayRun.h"
#include "hostapi/ActorDemo.h"
#include "hostapi/BattleRun.h"
#include "hostapi/Game.h"

namespace host {

namespace {

constexpr float kDesignWidth = 1334;
constexpr float kDesignHeight = 750;
// A stall (a dragged window, a debugger) is not replayed as one huge step.
constexpr double kMaxFrameDelta = 0.25;

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

void installViewFactory(bool headless) {
    if (headless) {
        engine::View::setFactory([](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
            return engine::HeadlessView::create(title, rect, zoom);
        });
        return;
    }
    engine::View::setFactory([](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
        if (engine::sdlCanShowWindow()) {
            if (engine::View* window = engine::SdlWindowView::create(title, rect, zoom)) return window;
        }
        engine::log("blazewing: cannot open a window; running headless");
        return engine::HeadlessView::create(title, rect, zoom);
    });
}

class Screenshots {
public:
    Screenshots(const std::string& dir, int64_t every)
        : dir_(withSlash(dir)), every_(every), enabled_(!dir.empty()) {}
    bool enabled() const { return enabled_; }
    bool wants(uint64_t frame) const { return enabled() && every_ > 0 && frame % uint64_t(every_) == 0; }
    // The frame is read back here; it is encoded and written while the game goes on.
    void capture(engine::Runtime& runtime, uint64_t frame) {
        if (!wants(frame)) return;
        engine::Renderer* renderer = runtime.getRenderer();
        engine::ScreenshotWriter::Frame shot = writer_.blankFrame();
        shot.path = dir_ + screenshotName(frame);
        if (!renderer || !renderer->copyLastFrame(shot.width, shot.height, shot.rgba)) {
            engine::log("blazewing: cannot write the screenshot %s", shot.path.c_str());
            ++failures_;
            return;
        }
        writer_.write(std::move(shot));
    }
    // Returns once every screenshot taken is on disk (or has failed).
    void finish() { writer_.finish(); }
    int failures() {
        writer_.finish();
        return failures_ + writer_.failures();
    }

private:
    std::string dir_;
    int64_t every_;
    bool enabled_;
    int failures_ = 0;
    engine::ScreenshotWriter writer_;
};

// Fixed steps; work handed to other threads is waited for where it is handed off, so the same
// command repeats frame for frame.
// What the loops do around each frame besides running it: recording or replaying, and --battle.
struct FrameWatch {
    ReplayRun& replay;
    BattleRun* battle;
    // False when the run should stop after this frame.
    bool after(uint64_t frame, double step) {
        bool go = replay.afterFrame(frame);
        if (battle) {
            battle->afterFrame(step);
            if (battle->ended() && !replay.replaying()) go = false;
        }
        return go;
    }
};

// A replay shown in a window is paced at the recorded steps.
void pace(std::chrono::steady_clock::time_point start, double step) {
    std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                              std::chrono::duration<double>(step)));
}

int64_t runHeadless(engine::Runtime& runtime, const Options& options, Screenshots& shots, FrameWatch& watch,
                    bool paced) {
    engine::FrameRunner runner(&runtime, options.step.value_or(engine::FrameRunner::kDefaultStep));
    runner.setWaitForJobs(true);
    const double step = runner.getStep();
    const int64_t limit = headlessFrameLimit(options);
    int64_t frame = 0;
    for (; frame < limit; ++frame) {
        if (runtime.isEndRequested()) return frame;
        // Without a frame count the run ends with the autoplay's road.
        if (options.frames == 0 && options.autoplay && hostapi::roadEnded()) return frame;
        engine::View* view = runtime.getView();
        if (view && !view->pollEvents()) return frame;
        followView(runtime);
        const auto start = std::chrono::steady_clock::now();
        runtime.setDrawEnabled(paced || shots.wants(runtime.getFrameCount() + 1));
        runner.setStep(watch.replay.beforeFrame(uint64_t(frame + 1), step));
        runner.step();
        engine::advanceSteppedWallClock(runner.getStep());
        if (!watch.after(uint64_t(frame + 1), runner.getStep())) return frame + 1;
        if (paced) pace(start, runner.getStep());
    }
    if (options.frames == 0)
        engine::log("blazewing: no frame count given; stopped after %" PRId64 " frames", frame);
    return frame;
}

int64_t runWindowed(engine::Runtime& runtime, const Options& options, FrameWatch& watch) {
    using Clock = std::chrono::steady_clock;
    runtime.setDrawEnabled(true);
    Clock::time_point last = Clock::now();
    int64_t frame = 0;
    for (; options.frames == 0 || frame < options.frames; ++frame) {
        if (runtime.isEndRequested()) break;
        // Without a frame count the run ends with the autoplay's road, as headless.
        if (options.frames == 0 && options.autoplay && hostapi::roadEnded()) break;
        engine::View* view = runtime.getView();
        if (view && !view->pollEvents()) break;
        followView(runtime);
        Clock::time_point start = Clock::now();
        double dt = std::chrono::duration<double>(start - last).count();
        last = start;
        dt = watch.replay.beforeFrame(uint64_t(frame + 1), std::clamp(dt, 0.0, kMaxFrameDelta));
        runtime.mainLoop(dt);
        // A recording steps the wall clock with the frames, in a window too.
        if (engine::isWallClockStepped()) engine::advanceSteppedWallClock(dt);
        if (!watch.after(uint64_t(frame + 1), dt)) {
            ++frame;
            break;
        }
        double interval = std::max(runtime.getAnimationInterval(), 0.001);
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                  std::chrono::duration<double>(interval)));
    }
    return frame;
}

// A copy of every log line in a file, for as long as the run lasts.
class LogCopy {
public:
    explicit LogCopy(const std::string& path) {
        if (path.empty()) return;
        file_ = std::fopen(path.c_str(), "w");
        if (!file_) return;
        FILE* file = file_;
        sink_ = engine::addLogSink([file](const std::string& line) {
            std::fputs(line.c_str(), file);
            std::fputc('\n', file);
            std::fflush(file);
        });
    }
    ~LogCopy() {
        if (!file_) return;
        engine::removeLogSink(sink_);
        std::fclose(file_);
    }
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;
    bool failed(const std::string& path) const { return !path.empty() && !file_; }

private:
    FILE* file_ = nullptr;
    int sink_ = 0;
};

// For the length of a run: the stepped clock of --clock, and (headless) waiting for hand-offs
// from the start, since the profile's registration is sent before the first frame.
class ReproducibleRun {
  public:
    ReproducibleRun(const Options& options, std::optional<int64_t> clockStartMillis, bool replaying)
        : clock_(clockStartMillis.has_value()), wait_(options.headless || replaying) {
        if (clock_) engine::startSteppedWallClock(*clockStartMillis);
        if (wait_) engine::JobRegistry::instance().setWaitForHandOffs(true);
    }
    ~ReproducibleRun() {
        if (wait_) engine::JobRegistry::instance().setWaitForHandOffs(false);
        if (clock_) engine::stopSteppedWallClock();
    }
    ReproducibleRun(const ReproducibleRun&) = delete;
    ReproducibleRun& operator=(const ReproducibleRun&) = delete;

  private:
    bool clock_;
    bool wait_;
};

// The content folder must hold something to play; the writable folder must take the save
// before anything plays, so a bad one is not found out by a lost profile. Empty when both do.
std::string folderRefusal(const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    if (!fs::exists(content, ec)) return "the content folder " + content + " does not exist";
    if (!fs::is_directory(content, ec)) return "the content folder " + content + " is not a folder";
    if (fs::is_empty(content, ec)) return "the content folder " + content + " is empty";
    const std::string writable = options.writableDir.empty() ? defaultWritableDir() : options.writableDir;
    if (fs::exists(writable, ec) && !fs::is_directory(writable, ec))
        return "the writable folder " + writable + " is not a folder";
    if (!fs::create_directories(writable, ec) && ec)
        return "cannot create the writable folder " + writable + " (" + ec.message() + ")";
    if (::access(writable.c_str(), W_OK | X_OK) != 0)
        return "cannot write into the writable folder " + writable + " (" + std::strerror(errno) + ")";
    return {};
}

uint32_t seedFromClock() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// A window plays on the sound card. A headless run stays silent unless it records; a
// recording without a sound card mixes in step with the frames, so it repeats exactly.
bool openAudio(const Options& options) {
    engine::AudioEngine& audio = engine::AudioEngine::instance();
    if (!options.headless) audio.open(engine::AudioEngine::Output::Device);
    if (options.audioCaptureFile.empty()) return true;
    if (audio.isSilent()) audio.open(engine::AudioEngine::Output::Stepped);
    if (audio.startCapture(options.audioCaptureFile)) return true;
    engine::log("blazewing: cannot record the sound into %s", options.audioCaptureFile.c_str());
    return false;
}

}  // namespace

// A relative XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
std::string defaultWritableDir() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return withSlash(data) + "blazewing/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/blazewing/";
    return "blazewing-data/";
}

std::string defaultContentDir() { return BW_DEFAULT_CONTENT_DIR; }

std::string screenshotName(uint64_t frame) {
    char name[48];
    std::snprintf(name, sizeof name, "shot-%06" PRIu64 ".png", frame);
    return name;
}

RunFolders prepareRun(const Options& options) {
    RunFolders folders;
    folders.seed = options.seed ? *options.seed : seedFromClock();
    engine::Random::seedAll(folders.seed);
    engine::log("seed %u", folders.seed);

    engine::Files& files = engine::Files::instance();
    std::string content = options.contentDir.empty() ? defaultContentDir() : options.contentDir;
    std::error_code ec;
    // Paths found below a relative root would be taken as relative names again when read.
    if (std::filesystem::path absolute = std::filesystem::absolute(content, ec); !ec)
        content = absolute.string();
    files.setResourceRoot(withSlash(content));
    // Fixed once, against the working folder at start: the save file, the settings and the
    // downloaded tables are then read and written at the same exact paths.
    std::string writable = options.writableDir.empty() ? defaultWritableDir() : options.writableDir;
    if (std::filesystem::path absolute = std::filesystem::absolute(writable, ec); !ec)
        writable = absolute.string();
    files.setWritablePath(withSlash(writable));
    folders.content = content;
    folders.writable = writable;
    return folders;
}

void applyRunSettings(const Options& options, uint32_t seed) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->setSetting("headless", options.headless ? "1" : "0");
    runtime->setSetting("seed", std::to_string(seed));
    runtime->setSetting("autoplay", options.autoplay ? "1" : "0");
    hostapi::setCampaign(options.campaign);
    runtime->setSetting("debug_cfg", options.debugConfig ? "1" : "0");
    if (!options.accountServer.empty()) runtime->setSetting("account_server", options.accountServer);
}

bool launchGame(const Options& options, std::unique_ptr<engine::Application>& game) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    if (options.engineDemo) {
        runtime->runWithScene(createEngineDemoScene());
    } else if (options.actorDemo) {
        runtime->runWithScene(createActorDemoScene());
    } else {
        game = createGameApplication();
        if (game && !game->applicationDidFinishLaunching()) {
            engine::log("blazewing: the game did not start");
            game.reset();
            engine::Runtime::destroyInstance();
            return false;
        }
        if (!game) runtime->runWithScene(engine::Scene::create());
        // Until the loading screen reads the profile, the program does it at start.
        hostapi::openProfile();
    }
    if (!runtime->getView()) {
        engine::View* view = engine::View::create("Blazewing", engine::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f);
        if (view) view->setDesignResolution(engine::Size(kDesignWidth, kDesignHeight), engine::View::Policy::ExactFit);
        runtime->setView(view);
    }
    followView(*runtime);
    return true;
}

void endGame(std::unique_ptr<engine::Application>& game) {
    // Saves the profile; its registration reply, if still on the way, is dropped.
    hostapi::closeProfile();
    // Replies are delivered through the runtime's queue: let requests still running finish
    // (briefly) before the runtime goes away.
    for (int i = 0; i < 300 && engine::HttpClient::instance().getPendingCount() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    game.reset();
    engine::Runtime::destroyInstance();
    engine::ReleasePool::instance().drain();
    // Nothing uses the cached fonts and textures any more; free them before the caches' own
    // static destruction loses track of them.
    engine::BitmapFontCache::instance().clear();
    engine::purgeUnusedCaches();
}

void followView(engine::Runtime& runtime) {
    engine::View* view = runtime.getView();
    engine::Renderer* renderer = view ? view->getRenderer() : nullptr;
    if (runtime.getRenderer() != renderer) runtime.setRenderer(renderer);
}

int run(const Options& given) {
    LogCopy logCopy(given.logFile);
    if (logCopy.failed(given.logFile)) {
        engine::log("blazewing: cannot write the log file %s", given.logFile.c_str());
        return 1;
    }
    ReplayRun replay(given);
    if (auto refused = replay.refusal()) return *refused;
    const Options& options = replay.options();
    if (std::string refused = folderRefusal(options); !refused.empty()) {
        engine::log("blazewing: %s", refused.c_str());
        return kUsageExitCode;
    }
    ReproducibleRun reproducible(options, replay.clockStartMillis(), replay.replaying());
    const RunFolders folders = prepareRun(options);
    if (auto failed = replay.begin(folders.content, folders.writable, folders.seed)) return *failed;

    Screenshots shots(options.screenshotDir, options.screenshotEvery);
    if (shots.enabled()) {
        std::error_code ec;
        std::filesystem::create_directories(options.screenshotDir, ec);
        if (!std::filesystem::is_directory(options.screenshotDir)) {
            engine::log("blazewing: cannot create the screenshot folder %s",
                        options.screenshotDir.c_str());
            return 1;
        }
    }

    applyRunSettings(options, folders.seed);
    if (!openAudio(options)) return 1;
    installViewFactory(options.headless);
    std::unique_ptr<engine::Application> game;
    if (!launchGame(options, game)) return 1;
    engine::Runtime* runtime = engine::Runtime::getInstance();

    auto* window = dynamic_cast<engine::SdlWindowView*>(runtime->getView());
    if (window && shots.enabled() && window->getSdlRenderer()) window->getSdlRenderer()->setKeepFrames(true);
    runtime->setAfterFrameHook([runtime, &shots](uint64_t frame) { shots.capture(*runtime, frame); });

    std::unique_ptr<BattleRun> battle;
    if (options.battleLevel > 0) battle = std::make_unique<BattleRun>(options.battleLevel, options.battleHard);
    FrameWatch watch{replay, battle.get()};
    int64_t framesRun = 0;
    {
        // The game's host calls are answered for as long as frames run.
        std::optional<DesktopHost> desktopHost;
        if (game) desktopHost.emplace(*runtime);
        // A replay runs its recorded steps, in a window too.
        framesRun = window && !replay.replaying() ? runWindowed(*runtime, options, watch)
                                                  : runHeadless(*runtime, options, shots, watch, window);
    }
    // The run is over only once its last screenshot is written.
    shots.finish();
    if (battle) battle->report(uint64_t(framesRun));
    // A campaign cut short (by --frames or the frame cap) is not a finished one.
    const bool campaignCut = options.campaign && !replay.replaying() && !hostapi::campaignDone();
    if (campaignCut) engine::log("campaign: stopped after %" PRId64 " frames, not done", framesRun);
    const int exitCode = replay.finish(uint64_t(framesRun), battle ? battle->exitCode() : 0);
    const bool soundRecorded = engine::AudioEngine::instance().stopCapture();

    runtime->setAfterFrameHook(nullptr);
    endGame(game);
    engine::View::setFactory(nullptr);
    // The sound card goes before SDL does.
    engine::AudioEngine::instance().close();
    engine::sdlShutdown();
    if (exitCode != 0) return exitCode;
    if (campaignCut) return 1;
    return shots.failures() == 0 && soundRecorded ? 0 : 1;
}

}  // namespace host
