/*
 * Sizes the canvas window to the browser page and otherwise works as the SDL window view. Each
 * poll compares the page size with the last one seen and resizes only on a change.
 */
#include "engine/platform/web/WebCanvasView.h"

#include <SDL2/SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

namespace {

Size pageSize() {
    int width = EM_ASM_INT({ return window.innerWidth | 0; });
    int height = EM_ASM_INT({ return window.innerHeight | 0; });
    return Size(float(width), float(height));
}

}  // namespace

WebCanvasView* WebCanvasView::create(const std::string& title, const Rect& rect, float frameZoom) {
    return makeAutoreleased<WebCanvasView>(title, rect, frameZoom);
}

bool WebCanvasView::init(const std::string& title, const Rect& rect, float frameZoom) {
    // Keys go to the game only while the page has the focus, not from the whole browser.
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    if (!SdlWindowView::init(title, rect, frameZoom)) return false;
    fitCanvas();
    return true;
}

// The tighter side decides the scale: a 400 x 200 design on an 800 x 600 page has factors 2 and 3,
// takes 2 and gives 800 x 400.
Size WebCanvasView::fitToPage(const Size& page, const Size& design) {
    if (page.width < 1 || page.height < 1 || design.width <= 0 || design.height <= 0)
        return Size(1, 1);
    const float scale = std::min(page.width / design.width, page.height / design.height);
    return Size(std::max(1.0f, std::floor(design.width * scale)),
                std::max(1.0f, std::floor(design.height * scale)));
}

void WebCanvasView::fitCanvas() {
    const Size page = pageSize();
    if (page == lastPage_) return;
    lastPage_ = page;
    const Size fitted = fitToPage(page, designSize_);
    if (fitted == getFrameSize()) return;
    if (SDL_Window* window = getWindow())
        SDL_SetWindowSize(window, int(fitted.width), int(fitted.height));
    // The base version, as the window was resized just above.
    View::setFrameSize(fitted);
}

bool WebCanvasView::pollEvents() {
    // Comes before the events, so that pointer positions are mapped with the size the canvas has
    // now.
    fitCanvas();
    return SdlWindowView::pollEvents();
}

}  // namespace engine
