// blazewing in a browser: the page's program. Reads the options from the page's address,
// loads the writable folder from the browser's storage, starts the game and hands each frame
// to the browser's frame loop. See host/UrlOptions.h for the address.
//
// With a clock in the address every frame is a fixed 1/60 s step (the desktop's headless run);
// otherwise frames follow the real time between the browser's calls. Work handed to other
// threads on the desktop runs where it is handed off, so nothing is waited for. When the frame
// count is reached (or the autoplay's road ends without one) the profile is saved, the folder
// copied to the browser and the last frame stays on the canvas.

#include <emscripten.h>

#include <algorithm>
#include <cinttypes>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/io/Files.h"
#include "engine/io/web/BrowserStorage.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/platform/web/WebCanvasView.h"
#include "host/DesktopHost.h"
#include "host/Options.h"
#include "host/Program.h"
#include "host/UrlOptions.h"
#include "hostapi/Game.h"

namespace {

constexpr const char* kContentFolder = "/content/";
constexpr const char* kWritableFolder = "/blazewing/";
// How long the browser's storage may take to hand back the writable folder at start.
constexpr int kStoragePatienceMs = 3000;
// A stall (a background tab, a debugger) is not replayed as one huge step.
constexpr double kMaxFrameDelta = 0.25;

EM_JS(char*, bw_page_query, (), {
    var text = window.location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

class BrowserRun {
  public:
    explicit BrowserRun(const host::Options& options) : options_(options) {}

    void start() {
        if (options_.clock) engine::startSteppedWallClock(*options_.clock * 1000);
        const host::RunFolders folders = host::prepareRun(options_);
        host::applyRunSettings(options_, folders.seed);
        engine::View::setFactory(
            [](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
                if (engine::View* canvas = engine::WebCanvasView::create(title, rect, zoom))
                    return canvas;
                engine::log("web: cannot draw on the page's canvas; running without a picture");
                return engine::HeadlessView::create(title, rect, zoom);
            });
        // A reproducible run stays silent, as headless on the desktop: sound ends would follow
        // the browser's clock, not the frames. Otherwise the mixer plays through the page's
        // audio, which the browser lets start with the first touch or key.
        if (!options_.headless)
            engine::AudioEngine::instance().open(engine::AudioEngine::Output::Device);
        if (!host::launchGame(options_, game_)) {
            engine::log("web: the game did not start");
            return;
        }
        engine::Runtime* runtime = engine::Runtime::getInstance();
        // The page answers the game's host calls as the desktop does: quitting ends the run.
        if (game_) host_ = std::make_unique<host::DesktopHost>(*runtime);
        runtime->setDrawEnabled(true);
        runner_ = std::make_unique<engine::FrameRunner>(runtime);
        lastSeconds_ = emscripten_get_now() / 1000.0;
        engine::BrowserFrameLoop::start([this] { return frame(); });
    }

  private:
    bool frame() {
        engine::Runtime* runtime = engine::Runtime::getInstance();
        if (runtime->isEndRequested()) return finish();
        if (options_.frames > 0 && frames_ >= options_.frames) return finish();
        // Without a frame count the run ends with the autoplay's road, as on the desktop.
        if (options_.frames == 0 && options_.autoplay && hostapi::roadEnded()) return finish();
        engine::View* view = runtime->getView();
        if (view && !view->pollEvents()) return finish();
        host::followView(*runtime);
        if (options_.headless) {
            runner_->step();
            engine::advanceSteppedWallClock(runner_->getStep());
        } else {
            const double now = emscripten_get_now() / 1000.0;
            const double dt = std::clamp(now - lastSeconds_, 0.0, kMaxFrameDelta);
            lastSeconds_ = now;
            runtime->mainLoop(dt);
        }
        ++frames_;
        return true;
    }

    bool finish() {
        engine::log("web: stopped after %" PRId64 " frames", frames_);
        host_.reset();
        // Saves the profile, as the desktop program does at its end.
        hostapi::closeProfile();
        if (engine::BrowserStorage::isKept()) {
            engine::BrowserStorage::whenCopied(
                [] { engine::log("web: the writable folder is in the browser"); });
        }
        return false;
    }

    host::Options options_;
    std::unique_ptr<engine::Application> game_;
    std::unique_ptr<host::DesktopHost> host_;
    std::unique_ptr<engine::FrameRunner> runner_;
    int64_t frames_ = 0;
    double lastSeconds_ = 0;
};

}  // namespace

int main() {
    char* query = bw_page_query();
    const std::string address = query;
    std::free(query);
    host::ParsedOptions parsed = host::parseUrlOptions(address);
    if (parsed.status != host::ParsedOptions::Status::Run) {
        engine::log("web: the page's address does not name a run: %s", parsed.message.c_str());
        return 1;
    }
    parsed.options.contentDir = kContentFolder;
    parsed.options.writableDir = kWritableFolder;

    // Every save lands in the browser's storage once the file layer has synced its folder.
    engine::Files::instance().setFolderSyncedHook([](const std::string& folder) {
        if (folder.rfind(kWritableFolder, 0) == 0 || folder + "/" == kWritableFolder)
            engine::BrowserStorage::requestCopy();
    });
    // Lives as long as the page.
    auto* run = new BrowserRun(parsed.options);
    engine::BrowserStorage::mount(kWritableFolder, kStoragePatienceMs,
                                  [run](bool) { run->start(); });
    // The page keeps running after main returns: frames come from the browser's loop.
    return 0;
}
