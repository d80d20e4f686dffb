#pragma once
// The browser's frame loop: the page calls one function per frame from its main-loop timer,
// 60 times a second, and gets control back in between (a blocking loop would never let the
// page draw, take input or finish its downloads). A timer rather than the animation frame
// callback, so that a headless browser's virtual time moves the game on too.

#include <functional>

namespace engine {

class BrowserFrameLoop {
  public:
    // One frame; false ends the loop after it.
    using Frame = std::function<bool()>;
    static constexpr int kFramesPerSecond = 60;

    // Replaces the loop running now, if any.
    static void start(Frame frame, int framesPerSecond = kFramesPerSecond);
    static void stop();
    static bool isRunning();
};

}  // namespace engine
