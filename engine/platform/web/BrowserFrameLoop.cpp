/*
 * Keeps one frame function and a running flag, and drives Emscripten's main loop with them until
 * the function returns false or stop is called.
 */
#include "engine/platform/web/BrowserFrameLoop.h"

#include <emscripten.h>

#include <utility>

namespace engine {

namespace {

BrowserFrameLoop::Frame& current() {
    static BrowserFrameLoop::Frame frame;
    return frame;
}

bool& running() {
    static bool value = false;
    return value;
}

void runOneFrame() {
    // An empty function ends the loop instead of being called, which would throw.
    if (!current() || !current()()) BrowserFrameLoop::stop();
}

}  // namespace

void BrowserFrameLoop::start(Frame frame, int framesPerSecond) {
    // Emscripten runs one main loop at a time, so the old one goes first.
    if (running()) emscripten_cancel_main_loop();
    current() = std::move(frame);
    running() = true;
    // Returns at once (no simulated endless loop): the caller's stack unwinds normally.
    emscripten_set_main_loop(runOneFrame, framesPerSecond, 0);
}

void BrowserFrameLoop::stop() {
    if (!running()) return;
    running() = false;
    emscripten_cancel_main_loop();
}

bool BrowserFrameLoop::isRunning() {
    return running();
}

}  // namespace engine
