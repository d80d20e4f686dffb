/*
 * Owns the scene stack, the scheduler, the actions, the event hub and the view, and advances them
 * one frame per mainLoop() call. Scene calls only change the stack and set a flag; the next frame
 * applies the change, so scenes are not swapped in the middle of a callback. Other threads reach
 * the game through postToGameThread(), whose tasks run near the start of a frame. Scenes are
 * counted by reference: the stack holds one reference and the running scene another.
 */
#include "engine/app/Runtime.h"

#include <algorithm>
#include <mutex>

#include "engine/app/View.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/sched/ActionRunner.h"
#include "engine/sched/Scheduler.h"

namespace engine {

namespace {

Runtime* g_instance = nullptr;
// Never reset, so a new runtime cannot get the number of a destroyed one.
uint64_t g_lastGeneration = 0;
// Guards g_instance against threads posting to it while it is created or destroyed.
std::mutex g_instanceMutex;

// The design size a view starts with, used while there is no view.
constexpr Size kDefaultDesignSize{1334, 750};

}  // namespace

Runtime* Runtime::getInstance() {
    if (!g_instance) {
        auto* runtime = new Runtime();
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        // Set before the pointer is published, and under the lock, so a posting thread never sees
        // a runtime without its number.
        runtime->generation_ = ++g_lastGeneration;
        g_instance = runtime;
    }
    return g_instance;
}

// Refuses a task meant for an earlier runtime: one posted for generation 1 after runtime 2 was
// created returns false and is dropped. Holding the lock during the post keeps destroyInstance()
// from deleting the runtime halfway.
bool Runtime::postToGameThread(uint64_t generation, ThreadQueue::Task task) {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (!g_instance || g_instance->generation_ != generation) return false;
    g_instance->gameThreadQueue_.post(std::move(task));
    return true;
}

// Unlike getInstance(), never creates the runtime, so the result may be null.
Runtime* Runtime::peekInstance() { return g_instance; }

void Runtime::destroyInstance() {
    Runtime* runtime = g_instance;
    if (!runtime) return;
    // Runs while the instance is still reachable, so exit and cleanup handlers that call
    // getInstance() get this runtime and do not create a new one.
    runtime->teardown();
    // Nodes that die with the subsystems must no longer find this runtime.
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        g_instance = nullptr;
    }
    delete runtime;
}

Runtime::Runtime()
    : scheduler_(std::make_unique<Scheduler>()),
      actionRunner_(std::make_unique<ActionRunner>()),
      eventHub_(std::make_unique<EventHub>()) {
    eventHub_->setRootsProvider([this] { return getRoots(); });
}

Runtime::~Runtime() = default;

// Moves the scenes into locals first, so handlers that call back into the runtime find it already
// empty. Then everything exits, is cleaned up and is released, in that order, so no node is freed
// before its handlers ran.
void Runtime::teardown() {
    std::vector<Scene*> stack;
    stack.swap(sceneStack_);
    std::vector<Scene*> popped;
    popped.swap(poppedScenes_);
    Scene* running = runningScene_;
    runningScene_ = nullptr;
    Node* notification = notificationNode_;
    notificationNode_ = nullptr;
    sceneChangePending_ = false;

    if (running && running->isRunning()) running->onExit();
    if (notification && notification->isRunning()) notification->onExit();
    std::vector<Scene*> cleaned;
    // A scene can be on the stack, popped and running at once. It is cleaned up only once, yet
    // released once for each place that held it.
    auto cleanupOnce = [&cleaned](Scene* scene) {
        if (std::find(cleaned.begin(), cleaned.end(), scene) != cleaned.end()) return;
        cleaned.push_back(scene);
        scene->cleanup();
    };
    for (Scene* scene : stack) cleanupOnce(scene);
    for (Scene* scene : popped) cleanupOnce(scene);
    if (running) cleanupOnce(running);
    if (notification) notification->cleanup();

    if (running) running->release();
    for (Scene* scene : stack) scene->release();
    for (Scene* scene : popped) scene->release();
    if (notification) notification->release();
    if (view_) {
        view_->release();
        view_ = nullptr;
    }
    // Destructors run by one pass may schedule, run actions or autorelease again.
    for (int pass = 0; pass < 4; ++pass) {
        scheduler_->unscheduleAll();
        actionRunner_->removeAllActions();
        eventHub_->removeAllListeners();
        // Stops once the pool is empty; the limit of four passes keeps destructors that go on
        // autoreleasing from looping for ever.
        if (ReleasePool::instance().size() == 0) break;
        ReleasePool::instance().drain();
    }
}

// ---- view ----

void Runtime::setView(View* view) {
    if (view == view_) return;
    // The new view is retained before the old one is released, in case the old one held the last
    // other reference to it.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
    if (view_) view_->setStatisticsVisible(displayStats_);
}

Size Runtime::getVisibleSize() const { return view_ ? view_->getVisibleSize() : kDefaultDesignSize; }

Vec2 Runtime::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

Size Runtime::getWinSize() const { return view_ ? view_->getDesignResolution() : kDefaultDesignSize; }

void Runtime::setDisplayStats(bool visible) {
    // Remembered as well as applied, so a view set later gets the same choice.
    displayStats_ = visible;
    if (view_) view_->setStatisticsVisible(visible);
}

// ---- scenes ----

void Runtime::runWithScene(Scene* scene) {
    if (!scene) {
        log("Runtime::runWithScene: null scene");
        return;
    }
    // Replaces only the top scene: with A and B on the stack, running C leaves A and C. B moves to
    // poppedScenes_ along with its reference, which applySceneChange() gives back.
    if (!sceneStack_.empty()) {
        poppedScenes_.push_back(sceneStack_.back());
        sceneStack_.pop_back();
    }
    pushScene(scene);
}

void Runtime::pushScene(Scene* scene) {
    if (!scene) {
        log("Runtime::pushScene: null scene");
        return;
    }
    // This reference belongs to the stack. The scene is entered only when the next frame applies
    // the change.
    scene->retain();
    sceneStack_.push_back(scene);
    sceneChangePending_ = true;
}

void Runtime::popScene() {
    if (sceneStack_.empty()) {
        log("Runtime::popScene: no scene to pop");
        return;
    }
    poppedScenes_.push_back(sceneStack_.back());
    sceneStack_.pop_back();
    sceneChangePending_ = true;
}

void Runtime::applySceneChange() {
    if (!sceneChangePending_) return;
    // Cleared before any handler runs, and the popped list is swapped out below, so a change
    // requested from onEnter or onExit is kept for the next frame.
    sceneChangePending_ = false;
    Scene* next = sceneStack_.empty() ? nullptr : sceneStack_.back();
    std::vector<Scene*> popped;
    popped.swap(poppedScenes_);
    auto inStack = [this](const Scene* scene) {
        return std::find(sceneStack_.begin(), sceneStack_.end(), scene) != sceneStack_.end();
    };

    // A scene that left the stack is finished and cleaned up once; a covered one only exits,
    // so that it can enter again when it comes back.
    std::vector<Scene*> cleaned;
    Scene* old = nullptr;
    // If the top is still the running scene, for example after a push and a pop within one frame,
    // it neither exits nor enters again.
    if (next != runningScene_) {
        old = runningScene_;
        if (old) {
            if (old->isRunning()) old->onExit();
            if (!inStack(old)) {
                old->cleanup();
                cleaned.push_back(old);
            }
        }
        runningScene_ = next;
        if (next) {
            next->retain();
            next->onEnter();
            // onEnter may itself have torn the runtime down or stopped the scene, so both are
            // checked again before the transition is reported as finished.
            if (runningScene_ == next && next->isRunning()) next->onEnterTransitionDidFinish();
        }
    }
    // Popped before they ever ran (or popped twice): they may still have started things.
    for (Scene* scene : popped) {
        // Skips scenes still in use and those already cleaned up. What remains is, for example, a
        // scene pushed and popped before any frame ran.
        if (scene == runningScene_ || inStack(scene) ||
            std::find(cleaned.begin(), cleaned.end(), scene) != cleaned.end())
            continue;
        scene->cleanup();
        cleaned.push_back(scene);
    }
    // Released last, so that the scenes stay alive through all the handlers above. This is the
    // reference held for running; the loop below returns those of the stack.
    if (old) old->release();
    for (Scene* scene : popped) scene->release();
    // Popping the last scene asks the program to end.
    if (!runningScene_) end();
}

void Runtime::setNotificationNode(Node* node) {
    if (node == notificationNode_) return;
    if (node) node->retain();
    if (notificationNode_) notificationNode_->release();
    notificationNode_ = node;
}

// The notification node comes last, so mainLoop() visits it after the scene and it is drawn on
// top.
std::vector<Node*> Runtime::getRoots() const {
    std::vector<Node*> roots;
    if (runningScene_) roots.push_back(runningScene_);
    if (notificationNode_) roots.push_back(notificationNode_);
    return roots;
}

// ---- loop control ----

void Runtime::pause() { paused_ = true; }

void Runtime::resume() {
    // Only a real change from paused to running resets the time step. The next frame then counts
    // as 0 seconds, and the time spent paused does not arrive as one big jump.
    if (paused_.exchange(false)) resetDt_ = true;
}

void Runtime::stopAnimation() { animating_ = false; }

void Runtime::startAnimation() {
    if (!animating_.exchange(true)) resetDt_ = true;
}

// ---- frames ----

void Runtime::mainLoop(double dt) {
    // Drained before the animation check, so these calls still run while animation is stopped.
    hostCallQueue_.drain();
    if (!animating_) return;
    // Read once, so a queued task or callback that pauses the game takes effect from the next
    // frame.
    const bool paused = paused_;
    if (resetDt_.exchange(false)) dt = 0;
    if (dt < 0) dt = 0;

    // Anything scheduled or run from here on (queued tasks, enter handlers, callbacks) first
    // counts in the next frame.
    scheduler_->beginFrame();
    actionRunner_->beginFrame();

    // Tasks run before the scene change, so a scene pushed by a task is entered in this same
    // frame.
    gameThreadQueue_.drain();
    applySceneChange();

    if (!paused) {
        // Taken before the scheduler runs, so a callback that changes the time scale affects
        // actions and physics from the next frame. At scale 0.5 a step of 1/60 s gives them 1/120
        // s, while audio and the total time get the full step.
        const double scaled = dt * scheduler_->getTimeScale();
        scheduler_->update(dt);
        actionRunner_->update(scaled);
        if (runningScene_) {
            // Keeps the scene alive even if a physics callback drops the other references.
            RefPtr<Scene> scene(runningScene_);
            scene->stepPhysics(static_cast<float>(scaled));
        }
        AudioEngine::instance().update(dt);
        totalTime_ += dt;
    }

    // Outside the pause check, so a paused game is still drawn and its frames still counted.
    if (renderer_ && drawEnabled_) {
        renderer_->beginFrame(Color4B{0, 0, 0, 255});
        for (Node* root : getRoots()) {
            RefPtr<Node> hold(root);
            root->visit(*renderer_, Affine::identity(), false);
        }
        renderer_->endFrame();
    }

    ++frames_;
    if (afterFrame_) {
        // Called through a copy, so the hook may replace or clear itself while running.
        auto hook = afterFrame_;
        hook(frames_);
    }
    // Last in the frame, so objects autoreleased anywhere in it live until its end.
    ReleasePool::instance().drain();
}

// ---- settings ----

void Runtime::setSetting(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    for (auto& entry : settings_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    settings_.emplace_back(key, value);
}

// Returns a copy made under the lock; a reference could be changed by another thread once the lock
// is gone.
std::string Runtime::getSetting(const std::string& key, const std::string& fallback) const {
    std::lock_guard<std::mutex> lock(settingsMutex_);
    for (const auto& entry : settings_)
        if (entry.first == key) return entry.second;
    return fallback;
}

}  // namespace engine
