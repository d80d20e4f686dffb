#pragma once
// The runtime: owns the scheduler, the action runner, the event hub and the scene stack,
// and runs one frame at a time in a fixed order:
//   1. drain the host-call queue and the game-thread queue
//   2. apply a pending scene change (exit the old scene, enter the new one)
//   3. scheduler (timers and updates)
//   4. action runner
//   5. physics step of the running scene
//   6. draw (only when drawing is enabled for this frame)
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
    // Changes take effect at the start of the next frame.
    void runWithScene(Scene* scene);
    void pushScene(Scene* scene);
    void popScene();
    Scene* getRunningScene() const { return runningScene_; }
    std::size_t getSceneCount() const { return sceneStack_.size(); }
    // Drawn above every scene and updated like one; not part of any scene.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return notificationNode_; }

    // ---- loop control (thread-safe) ----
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
    uint64_t getFrameCount() const { return frames_; }
    double getTotalTime() const { return totalTime_; }

    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // Headless runs draw only the frames they capture.
    void setDrawEnabled(bool enabled) { drawEnabled_ = enabled; }
    bool isDrawEnabled() const { return drawEnabled_; }
    // Called after the draw step with the frame number (screenshots, autoplay).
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
    void applyRequests();
    void applySceneChange();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionRunner> actionRunner_;
    std::unique_ptr<EventHub> eventHub_;
    ThreadQueue gameThreadQueue_, hostCallQueue_;

    View* view_ = nullptr;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;

    std::vector<Scene*> sceneStack_;  // retained
    Scene* runningScene_ = nullptr;   // retained
    std::vector<Scene*> poppedScenes_;  // retained until the next scene change
    bool sceneChangePending_ = false;
    Node* notificationNode_ = nullptr;  // retained

    // Requests from any thread: -1 none, otherwise the state asked for last.
    std::atomic<int> pauseRequest_{-1}, animationRequest_{-1};
    std::atomic<bool> paused_{false}, animating_{true};
    bool resetDt_ = false;
    bool drawEnabled_ = true;
    bool displayStats_ = false;
    std::atomic<bool> endRequested_{false};
    uint64_t frames_ = 0;
    double totalTime_ = 0;
    std::function<void(uint64_t)> afterFrame_;
    mutable std::mutex settingsMutex_;
    std::vector<std::pair<std::string, std::string>> settings_;
};

}  // namespace engine
