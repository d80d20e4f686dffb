#pragma once
// The loading screen. Level id 0: start-up (notice page, title page, the preload list read in
// the background, a tap to go on). A level id: the layouts of the hero's and the boss's models
// instantiated one by one behind a progress ring, then the battle.

#include <atomic>
#include <deque>
#include <functional>
#include <string>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/scene/Scene.h"

namespace engine {
class Label;
class RadialProgress;
class Sprite;
class Touch;
class TouchOneByOneListener;
}  // namespace engine
namespace engine::ui {
enum class TouchEventType;
}

class ResCSB;

class Loading : public engine::Layer {
public:
    static constexpr int kTag = 1;

    // A scene holding a new loading layer for the level (0 at start-up).
    static engine::Scene* create(int mapId, int difficulty);
    // A scene that shows the progress of the content still arriving (engine::ContentPacks)
    // and, once it is all in place, goes on to the screen `def` with `param`.
    static engine::Scene* createWaitingFor(int def, const engine::Value& param);
    bool init() override;

    void loadRes();
    void loadRes(std::function<void()> done);
    void addLoadProgress();
    bool onTouchBegan(engine::Touch* touch);
    void onTouchFeedback(engine::Ref* sender, engine::ui::TouchEventType type);

    // Number of the hint picture "youxitixing_<n>.png". Written by the host's call (through
    // the game thread's host-call queue), read when the screen is built.
    static std::atomic<int> _showIPInfo;
    static void setIPInfo(int n) { _showIPInfo = n; }

    // The once-a-day reset of the player's daily counters: only when today's date is later
    // than the stored day stamp.
    static void resetDailyCounters();

    int getMapId() const { return mapId; }
    const std::deque<std::string>& getCsbQueue() const { return csbQueue; }
    int getTotalCount() const { return totalCount; }
    engine::Label* getProgressLabel() const { return progressLabel; }
    engine::Node* getTitleNode() const { return titleNode_; }
    bool isWaitingForTap() const { return touchListener.get() != nullptr; }

protected:
    Loading() = default;
    ~Loading() override;
    ENGINE_CREATABLE;

private:
    // The scene holding `layer` once it is set up; an empty scene when its set-up fails.
    static engine::Scene* sceneWith(Loading* layer);
    void progressTick();
    void layoutStep();
    void finishLoading();
    void setProgress(float percent);
    void startWorker();
    void waitForTap();
    void leaveForMain(const char* why);
    void waitForContent();
    void contentTick();

    int mapId = 0;
    int difficulty = 0;
    int waitFor_ = 0;  // the screen waiting for its content, 0 for none
    engine::Value waitParam_;
    std::deque<std::string> csbQueue;
    // Reads the preload list (a job of the engine's registry, so a headless run waits for it
    // where it starts); joined when the layer goes, so it never outlives the program.
    std::thread worker_;
    int csbCount = 0;
    int fileCount = 0;
    int totalCount = 0;
    float stepInterval = 0.15f;
    // Held until the release pool has let go of its deferred release, then dropped.
    engine::RefPtr<engine::Node> lastNode;
    engine::Sprite* progressBase = nullptr;
    engine::RadialProgress* progressTimer = nullptr;
    engine::Label* progressLabel = nullptr;
    engine::RefPtr<engine::TouchOneByOneListener> touchListener;
    engine::Node* titleNode_ = nullptr;
    ResCSB* title_ = nullptr;
    engine::Size visibleSize_;
    std::function<void()> done_;
};
