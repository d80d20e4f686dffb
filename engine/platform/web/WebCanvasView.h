#pragma once
// The view in a browser: the page's canvas as an SDL window. Touches and the mouse arrive as
// SDL events and go through the desktop window's translation (the one window-to-design
// mapping). Before each frame's events the canvas is fitted to the page: as large as the page
// allows at the design's proportions, so it scales with the browser window.

#include <string>

#include "engine/platform/sdl/SdlWindowView.h"

namespace engine {

class WebCanvasView : public SdlWindowView {
  public:
    // Null (logged) when the canvas cannot be drawn on (no WebGL).
    static WebCanvasView* create(const std::string& title, const Rect& rect, float frameZoom);
    bool init(const std::string& title, const Rect& rect, float frameZoom);

    bool pollEvents() override;

    // The largest size of the design's proportions inside `page` (both in CSS pixels), at
    // least 1 x 1.
    static Size fitToPage(const Size& page, const Size& design);

  protected:
    ENGINE_CREATABLE;
    WebCanvasView() = default;

  private:
    void fitCanvas();
    Size lastPage_;
};

}  // namespace engine
