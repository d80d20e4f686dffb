/*
 * Owns the SDL window, its renderer and the input translator, and runs the window's event loop.
 * pollEvents drains SDL's queue into handleEvent, which filters by window, translates, and then
 * either applies an event to the view or hands it to the runtime. The frame size kept by the base
 * view is what pointer positions are mapped with, so each path that changes the window's size also
 * updates it.
 */
#include "engine/platform/sdl/SdlWindowView.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

SdlWindowView::SdlWindowView() = default;

SdlWindowView::~SdlWindowView() {
    // The pads close before their subsystem; what they held is not delivered any more.
    std::vector<InputEvent> released;
    input_.getGamepads().closeAll(released);
    // The flags pair each quit with a start that succeeded here; SDL counts subsystem starts, so
    // other users of the same subsystem keep it running.
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    renderer_.reset();  // before its window
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

SdlWindowView* SdlWindowView::create(const std::string& title, const Rect& rect, float frameZoom) {
    return makeAutoreleased<SdlWindowView>(title, rect, frameZoom);
}

// May return false half way through. The destructor copes with that, because it checks the flags
// and pointers for what was really created.
bool SdlWindowView::init(const std::string& title, const Rect& rect, float frameZoom) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlWindowView: cannot start SDL video: %s", SDL_GetError());
        return false;
    }
    videoStarted_ = true;
    // Without pads the window still plays by mouse and keys.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        padsStarted_ = true;
    else
        log("SdlWindowView: no game pads: %s", SDL_GetError());
    title_ = title;
    // A zoom of zero or less counts as 1. A 1334 x 750 rect at zoom 0.5 opens as 667 x 375; a rect
    // that rounds to nothing takes the size below.
    frameZoom_ = frameZoom > 0 ? frameZoom : 1.0f;
    int width = int(std::lround(rect.size.width * frameZoom_));
    int height = int(std::lround(rect.size.height * frameZoom_));
    if (width < 1 || height < 1) {
        width = 1334;
        height = 750;
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) {
        log("SdlWindowView: cannot open a window: %s", SDL_GetError());
        return false;
    }
    renderer_ = SdlRenderer::createForWindow(window_, designSize_);
    if (!renderer_) return false;  // logged by the renderer
    int w = 0, h = 0;
    // Reads the size back, since the system may grant another one than was asked for.
    SDL_GetWindowSize(window_, &w, &h);
    frameSize_ = Size(float(w), float(h));
    return true;
}

void SdlWindowView::setTitle(const std::string& title) {
    View::setTitle(title);
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

// Sizes under 1 are ignored. The window takes whole units, so 800.7 becomes 800.
void SdlWindowView::setFrameSize(const Size& size) {
    if (size.width < 1 || size.height < 1) return;
    View::setFrameSize(size);
    if (window_) SDL_SetWindowSize(window_, int(size.width), int(size.height));
}

void SdlWindowView::setFullScreen(bool on) {
    if (!window_ || on == fullScreen_) return;
    // The desktop's own mode: no mode switch, and the window's size events carry the new frame.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log("SdlWindowView: cannot %s full screen: %s", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    // Set only after SDL agreed, so a failed switch leaves the next toggle going the right way.
    fullScreen_ = on;
    int w = 0, h = 0;
    // Takes the new size at once, so that events handled before the size event arrives are already
    // mapped over the new frame.
    SDL_GetWindowSize(window_, &w, &h);
    if (w >= 1 && h >= 1) View::setFrameSize(Size(float(w), float(h)));
}

Uint32 SdlWindowView::getWindowId() const { return window_ ? SDL_GetWindowID(window_) : 0; }

Renderer* SdlWindowView::getRenderer() { return renderer_.get(); }

void SdlWindowView::syncRendererDesign() {
    if (renderer_ && !(renderer_->getDesignSize() == designSize_)) renderer_->setDesignSize(designSize_);
}

void SdlWindowView::handleEvent(const SDL_Event& event) {
    // Events of other windows (tests may open several) are not ours.
    Uint32 id = getWindowId();
    if (event.type == SDL_WINDOWEVENT && event.window.windowID != id) return;
    if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) && event.button.windowID != id) return;
    if (event.type == SDL_MOUSEMOTION && event.motion.windowID != id) return;
    // Keys with window id 0 belong to no window and are let through; keys of another window are
    // not.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) && event.key.windowID != 0 && event.key.windowID != id)
        return;

    pending_.clear();
    input_.translate(event, frameSize_, designSize_, pending_);
    Runtime* runtime = Runtime::getInstance();
    for (const InputEvent& e : pending_) {
        switch (e.kind) {
            case InputEvent::Kind::Resized:
                // Calls the base version on purpose: the window already has this size, and the
                // override would ask SDL to set it again.
                if (e.size.width >= 1 && e.size.height >= 1) View::setFrameSize(e.size);
                break;
            // Only marks the view closed; the window itself lives until the destructor.
            case InputEvent::Kind::Quit: open_ = false; break;
            case InputEvent::Kind::FullScreen: setFullScreen(!fullScreen_); break;
            default: deliverInputEvent(e, *runtime); break;
        }
    }
}

bool SdlWindowView::pollEvents() {
    // Synced before and after the events, because the design size may have changed since the last
    // poll or in a handler during this one.
    syncRendererDesign();
    SDL_Event event;
    while (open_ && SDL_PollEvent(&event)) handleEvent(event);
    syncRendererDesign();
    return open_;
}

}  // namespace engine
