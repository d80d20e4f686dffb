#pragma once
// The game's delegate: the runtime calls it at launch and when the app moves to the
// background or comes back.

namespace engine {

class Application {
public:
    Application() { current() = this; }
    virtual ~Application() {
        if (current() == this) current() = nullptr;
    }
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    // The application alive now (the last one constructed), which the platform layer tells
    // when the window goes to the background and comes back; null when there is none.
    static Application* getInstance() { return current(); }

    // Called once on the game thread before the first frame. Returns success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

private:
    static Application*& current() {
        static Application* instance = nullptr;
        return instance;
    }
};

}  // namespace engine
