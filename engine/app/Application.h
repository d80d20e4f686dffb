#pragma once
// The game's delegate: the runtime calls it at launch and when the app moves to the
// background or comes back.

namespace engine {

class Application {
public:
    virtual ~Application() = default;
    // Called once on the game thread before the first frame. Returns success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
