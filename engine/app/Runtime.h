#pragma once
// The runtime: owns the scheduler, the action runner, the event hub and the scene stack,
// and runs one frame at a time in a fixed order:
//   1. drain the host-call queue and the game-thread queue
//   2. apply a pending scene change (exit the old scene, enter the new one)
//   3. scheduler (timers and updates)
//   4. action runner
//   5. physics step of the running scene, then the audio clocks
//   6. draw (only when a renderer is set and drawing is enabled for this frame), then the
//      after-frame hook
//   7. drain the release pool
// Pause, resume, stop and start may be requested from any thread; they take effect at the
// next frame boundary, and the first frame after a start or resume gets a dt of 0.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/ThreadQueue.h"

namespace engine {

class ActionRunner;
class Application;
class EventHub;
class Node;
class Renderer;
class Scene;
class Scheduler;
class View;

class Runtime {
public:
    static Runtime* getInstance();
    // Tears down the scene stack and every subsystem; the next getInstance() starts afresh.
    static void destroyInstance();
    // The instance if one exists; never creates one (destructors and teardown paths).
    static Runtime* peekInstance();
    // Each runtime made by getInstance() has a number of its own, so work started for one
    // runtime is never handed to a later one.
    uint64_t getGeneration() const { return generation_; }
    // Posts to the game-thread queue of the runtime with that number, from any thread; false
    // (the task dropped) when that runtime is gone.
    static bool postToGameThread(uint64_t generation, ThreadQueue::Task task);

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionRunner* getActionRunner() const { return actionRunner_.get(); }
    EventHub* getEventHub() const { return eventHub_.get(); }
    // Tasks run on the game thread at the start of the next frame.
    ThreadQueue& getGameThreadQueue() { return gameThreadQueue_; }
    // Calls from the host: drained every main-loop iteration, even while the loop is stopped.
    ThreadQueue& getHostCallQueue() { return hostCallQueue_; }

    // ---- view ----
    View* getView() const { return view_; }
    void setView(View* view);
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Size getWinSize() const;
    void setDisplayStats(bool visible);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // ---- scenes ----
    // Changes take effect at the start of the next frame: the old running scene exits (and,
    // when it has left the stack, is cleaned up and released), then the new one enters.
    // Several changes before a frame collapse into one. Running a scene while one runs
    // replaces the top of the stack; popping the last scene ends the loop.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    std::size_t getSceneCount() const { return sceneStack_.size(); }
    // Drawn above every scene and takes touches first; not part of any scene. Its owner
    // calls its enter and exit handlers.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // ---- loop control (thread-safe) ----
    // The state asked for last is read once at the start of each frame, so a call made during
    // a frame takes effect from the next one. The first frame after a resume or a start runs
    // with a dt of 0, so time spent paused or stopped never counts.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // ---- frames ----
    // One frame with the given time step (seconds). Applies pause/stop requests first;
    // when paused, the scheduler, actions and physics do not run; when stopped, nothing but
    // the host-call queue runs.
    void mainLoop(double dt);
    // Frames run while not stopped.
    uint64_t getFrameCount() const { return frames_; }
    // Sum (in double) of the time steps that reached the scheduler.
    double getTotalTime() const { return totalTime_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Headless runs draw only the frames they capture.
    void setDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
    bool isDrawEnabled() const { return drawEnabled_; }
    // Called after the draw step with the number of the frame just run, counting from 1
    // (screenshots, autoplay).
    void setAfterFrameHook(std::function<void(uint64_t)> hook) { afterFrame_ = std::move(hook); }

    // Stops the main loop at the end of the current iteration.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }

    // Back-to-front roots for drawing and touch priority: running scene, notification node.
    std::vector<Node*> getRoots() const;

    // Settings the desktop program hands to the core (the core reads no command line).
    void setSetting(const std::string& key, const std::string& value);
    std::string getSetting(const std::string& key, const std::string& fallback = "") const;

private:
    Runtime();
    ~Runtime();
    void applySceneChange();
    void teardown();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionRunner> actionRunner_;
    std::unique_ptr<EventHub> eventHub_;
    ThreadQueue gameThreadQueue_, hostCallQueue_;

    View* view_ = nullptr;  // retained
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;

    std::vector<Scene*> sceneStack_;    // retained
    Scene* runningScene_ = nullptr;     // retained
    std::vector<Scene*> poppedScenes_;  // retained until the next scene change
    bool sceneChangePending_ = false;
    Node* notificationNode_ = nullptr;  // retained

    // Written from any thread, read once at the start of a frame.
    std::atomic<bool> paused_{false}, animating_{true};
    std::atomic<bool> resetDt_{false};
    bool drawEnabled_ = true;
    bool displayStats_ = false;
    std::atomic<bool> endRequested_{false};
    uint64_t generation_ = 0;
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    std::function<void(uint64_t)> afterFrame_;
    mutable std::mutex settingsMutex_;
    std::vector<std::pair<std::string, std::string>> settings_;
};

}  // namespace engine
