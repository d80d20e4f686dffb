/*
 * Brings the game up on the engine's runtime and follows the application's life from there.
 * Launching sets up the view, the search paths and the dispatcher's timer before the first scene
 * runs, since the scene relies on them. Going to the background stops frames and sound and saves
 * the player's data; coming back restarts both. The destructor takes back only the timer.
 */
#include "app/AppDelegate.h"

#include <string>
#include <utility>

#include "app/Seams.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "common/SysDef.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/io/Files.h"
#include "engine/sched/Scheduler.h"
#include "player/UserData.h"
#include "ui/SceneLoader.h"

namespace {

const char* const kDispatcherKey = "ChannelMsgDispatcher::loop";

const char* const kSearchPaths[] = {
    "res",    "blazewingUI", "ui/loading",       "res/bgs", "res/hit_effect",
    "demoUI", "scene",       "res/model_shenqi",
};

// A static inside the function is built on first use, so the start can be set at any time, even
// during static initialisation.
std::function<void()>& unattendedStart() {
    static std::function<void()> start;
    return start;
}

}  // namespace

void AppDelegate::setUnattendedStart(std::function<void()> start) {
    unattendedStart() = std::move(start);
}

AppDelegate::AppDelegate() {
    app::connectSeams();
}

AppDelegate::~AppDelegate() {
    // Without a finished scheduling step there is no timer to remove, and asking for the
    // dispatcher would be pointless.
    if (!dispatcherScheduled_) return;
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        runtime->getScheduler()->unschedule(kDispatcherKey, ChannelMsgDispatcher::getInstance());
}

const char* AppDelegate::viewTitle() {
    // Static, so the pointer handed out stays valid; the date and time are those of this file's
    // compilation.
    static const std::string title = std::string("bwskr version: ") + __DATE__ + " " + __TIME__;
    return title.c_str();
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    // RGBA 8 bits each, 24-bit depth, 8-bit stencil (the tutorial's cut-out needs a stencil).
    engine::View::setSurfaceFormat({8, 8, 8, 8, 24, 8});
    // A view the host has already set is kept. The design resolution below applies to either one.
    if (!runtime->getView()) {
        engine::View* view = engine::View::create(
            viewTitle(), engine::Rect(0, 0, kDesignWidth, kDesignHeight), 1.0f);
        runtime->setView(view);
    }
    if (engine::View* view = runtime->getView()) {
        view->setDesignResolution(engine::Size(kDesignWidth, kDesignHeight),
                                  engine::View::Policy::ExactFit);
    }
    runtime->setDisplayStats(false);
    runtime->setAnimationInterval(1.0 / 60.0);

    engine::Files& files = engine::Files::instance();
    for (const char* path : kSearchPaths) files.addSearchPath(path);

    ChannelMsgDispatcher* dispatcher = ChannelMsgDispatcher::getInstance();
    runtime->getScheduler()->schedule([dispatcher](float dt) { dispatcher->loop(dt); }, dispatcher,
                                      kDispatcherKey, kDispatchInterval,
                                      engine::Scheduler::kRepeatForever, 0.0f, false);
    // Tells the destructor that the timer exists.
    dispatcherScheduled_ = true;

    // Developer runs only: start-up itself never reads the developer file.
    if (runtime->getSetting(kDebugConfigSetting) == "1") SysDef::loadDebugData();

    // The scene comes first, so that an unattended start finds one already handed to the runtime.
    runtime->runWithScene(SceneLoader::createScene());
    // Unattended runs of the desktop program play by themselves.
    if (runtime->getSetting("autoplay") == "1" && unattendedStart()) unattendedStart()();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Runtime::getInstance()->stopAnimation();
    engine::AudioEngine::instance().pauseAll();
    // Saved here because a mobile system may end a background process without further notice.
    UserData::getInstance()->saveData();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Runtime::getInstance()->startAnimation();
    engine::AudioEngine::instance().resumeAll();
}
