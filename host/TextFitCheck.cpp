#include "host/TextFitCheck.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneLoader.h"
#include "engine/app/Application.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Time.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextFit.h"
#include "host/DesktopHost.h"
#include "host/Options.h"
#include "host/Program.h"
#include "loading/Autoplay.h"
#include "ui/BaseUI.h"
#include "ui/PublicPopWin.h"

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

// The first layout-made screen or window under a screen, by its layout's name.
const BaseUI* firstBaseUI(engine::Node* node, int depth) {
    if (auto* ui = dynamic_cast<const BaseUI*>(node); ui && !ui->getCSBName().empty()) return ui;
    if (depth == 0) return nullptr;
    for (engine::Node* child : node->getChildren())
        if (child)
            if (const BaseUI* found = firstBaseUI(child, depth - 1)) return found;
    return nullptr;
}

std::string screenName(engine::Scene* scene) {
    if (const BaseUI* ui = firstBaseUI(scene, 4)) return "screen " + ui->getCSBName();
    const int def =
        SceneLoader::_instance ? static_cast<int>(SceneLoader::_instance->getCurDef()) : 0;
    return "screen " + std::to_string(def);
}

bool isOpenWindow(const engine::Node* node) {
    for (BaseUI* win : PublicPopWin::openWins)
        if (win == node) return true;
    return false;
}

}  // namespace

void TextFitWatch::watch(engine::Node* node, const std::string& name, bool screen) {
    pending_.push_back(Pending{engine::RefPtr<engine::Node>(node), name, 0, screen});
}

void TextFitWatch::afterFrame() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Scene* scene = runtime->getRunningScene();
    if (scene && scene != screen_) {
        screen_ = scene;
        watch(scene, screenName(scene), true);
    }
    std::vector<const BaseUI*> open;
    for (BaseUI* win : PublicPopWin::openWins) {
        open.push_back(win);
        if (std::find(windowsSeen_.begin(), windowsSeen_.end(), win) == windowsSeen_.end())
            watch(win, "window " + win->getCSBName(), false);
    }
    windowsSeen_ = std::move(open);
    engine::Node* guide =
        PublicPopWin::Publiclayer ? PublicPopWin::Publiclayer->getChildByName("guide") : nullptr;
    if (guide && guide != guideSeen_) watch(guide, "window guide", false);
    guideSeen_ = guide;

    for (auto it = pending_.begin(); it != pending_.end();) {
        // Gone before it settled (a screen passed through, a window answered at once).
        const bool gone = it->screen ? it->node.get() != scene : !it->node->getParent();
        if (gone) {
            it = pending_.erase(it);
        } else if (++it->frames >= kSettleFrames) {
            check(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextFitWatch::check(const Pending& surface) {
    ++checked_;
    engine::Node* guide =
        PublicPopWin::Publiclayer ? PublicPopWin::Publiclayer->getChildByName("guide") : nullptr;
    // A screen's windows and the tutorial's hand lie over it and are checked on their own.
    auto skip = [&](engine::Node* node) {
        return node != surface.node.get() && (isOpenWindow(node) || node == guide);
    };
    for (const engine::TextFitFault& fault : engine::findTextFitFaults(surface.node.get(), skip)) {
        ++faults_;
        if (fault.kind == engine::TextFitFault::Kind::Overlap)
            std::printf("text fit: %s %s overlaps %s %s %s\n", surface.name.c_str(),
                        fault.path.c_str(), fault.otherPath.c_str(),
                        engine::describeRect(fault.text).c_str(),
                        engine::describeRect(fault.other).c_str());
        else
            std::printf("text fit: %s %s %s %s %s\n", surface.name.c_str(), fault.path.c_str(),
                        engine::textFitKindName(fault.kind),
                        engine::describeRect(fault.text).c_str(),
                        engine::describeRect(fault.other).c_str());
    }
}

namespace {

// One road, headless, from the profile in `writable` (none: a fresh one), to its end.
bool playRoad(const char* road, const std::string& content, const std::string& writable,
              TextFitWatch& watch) {
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.seed = kSeed;
    options.contentDir = content;
    options.writableDir = writable;
    engine::startSteppedWallClock(kClockMillis);
    engine::JobRegistry::instance().setWaitForHandOffs(true);
    const RunFolders folders = prepareRun(options);
    applyRunSettings(options, folders.seed);
    engine::View::setFactory(
        [](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
            return engine::HeadlessView::create(title, rect, zoom);
        });
    std::unique_ptr<engine::Application> game;
    bool ended = false;
    if (launchGame(options, game)) {
        engine::Runtime* runtime = engine::Runtime::getInstance();
        {
            // The quit window's host call ends the run, as on the desktop.
            DesktopHost desktopHost(*runtime);
            engine::FrameRunner runner(runtime);
            runner.setWaitForJobs(true);
            for (int64_t frame = 0; frame < kAutoplayFrameCap; ++frame) {
                // The quit window's quit ends the program: the road's own end.
                if (Autoplay::hasRoadEnded() || runtime->isEndRequested()) {
                    ended = true;
                    break;
                }
                followView(*runtime);
                runtime->setDrawEnabled(false);
                runner.step();
                engine::advanceSteppedWallClock(runner.getStep());
                watch.afterFrame();
            }
        }
        endGame(game);
    }
    engine::View::setFactory(nullptr);
    engine::JobRegistry::instance().setWaitForHandOffs(false);
    engine::stopSteppedWallClock();
    if (!ended) std::printf("text fit: the %s road did not reach its end\n", road);
    return ended;
}

std::string scratchFolder() {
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

std::optional<int> runTextFitOption(int argc, const char* const* argv) {
    if (argc < 2 || std::string(argv[1]) != "--check-text-fit") return std::nullopt;
    std::string content = BW_DEFAULT_CONTENT_DIR;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--content" && i + 1 < argc) {
            content = argv[++i];
        } else if (arg.rfind("--content=", 0) == 0) {
            content = arg.substr(10);
        } else {
            return usageError(("--check-text-fit does not take " + arg).c_str());
        }
    }
    if (content.empty() || !fs::is_directory(content))
        return usageError(("no content folder " + content).c_str());
    // The roads' own log lines would bury the faults; only the faults and the summary are shown.
    engine::setLogToStderr(false);
    TextFitWatch watch;
    bool played = true;
    const std::string fresh = scratchFolder(), veteran = scratchFolder();
    std::error_code ec;
    if (fresh.empty() || veteran.empty() ||
        !fs::copy_file(BW_VETERAN_PROFILE, veteran + "user.xml", ec)) {
        std::printf("text fit: cannot prepare the profiles (%s)\n", BW_VETERAN_PROFILE);
        played = false;
    } else {
        played = playRoad("fresh profile's", content, fresh, watch) && played;
        played = playRoad("veteran's", content, veteran, watch) && played;
    }
    fs::remove_all(fresh, ec);
    fs::remove_all(veteran, ec);
    std::printf("text fit: %d screens and windows, %d faults\n", watch.surfacesChecked(),
                watch.faults());
    return played && watch.faults() == 0 ? 0 : 1;
}

}  // namespace host
