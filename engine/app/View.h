#pragma once
// The surface the game draws on and takes input from. The design area (for the game
// 1334 x 750) is stretched over the frame, each axis on its own (exact fit), so the visible
// origin is (0, 0) and the visible size is the design size.

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class EventHub;
class Renderer;

class View : public Ref {
public:
    const std::string& getTitle() const { return title_; }
    virtual void setTitle(const std::string& title) { title_ = title; }
    // Size of the window (or offscreen surface) in pixels.
    Size getFrameSize() const { return frameSize_; }
    virtual void setFrameSize(const Size& size) { frameSize_ = size; }
    float getFrameZoom() const { return frameZoom_; }
    void setFrameZoom(float zoom) { frameZoom_ = zoom; }
    enum class Policy { ExactFit };
    void setDesignResolution(const Size& size, Policy policy);
    Size getDesignResolution() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }
    // Window pixel (origin top-left, y down) to design coordinates (origin bottom-left, y up).
    Vec2 windowToDesign(const Vec2& pixel) const;

    // Platform hooks; the base view has no window.
    virtual bool isOpen() const { return true; }
    // Feeds window events (touches, keys, focus) into the runtime. Returns false once the
    // window has been closed.
    virtual bool pollEvents() { return true; }
    virtual Renderer* getRenderer() { return nullptr; }
    virtual void setStatisticsVisible(bool visible) { statistics_ = visible; }
    bool isStatisticsVisible() const { return statistics_; }

    // A view of the kind the factory makes (by default a headless view); autoreleased.
    static View* create(const std::string& title, const Rect& rect, float frameZoom);
    // What create() makes: the desktop program installs a window factory, tests a headless
    // one. The factory returns an autoreleased view (or null); an empty one restores the default.
    using Factory = std::function<View*(const std::string& title, const Rect& rect, float frameZoom)>;
    static void setFactory(Factory factory);

    // What the game asks of the drawing surface before its view is made (bits per channel,
    // depth and stencil). The 2-D backends clip geometrically, so they need neither buffer;
    // the request is kept for a backend that does.
    struct SurfaceFormat {
        int redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0, depthBits = 0, stencilBits = 0;
    };
    static void setSurfaceFormat(const SurfaceFormat& format) { surfaceFormatSlot() = format; }
    static SurfaceFormat getSurfaceFormat() { return surfaceFormatSlot(); }

private:
    static SurfaceFormat& surfaceFormatSlot() {
        static SurfaceFormat format;
        return format;
    }

protected:
    View() = default;
    std::string title_;
    Size frameSize_{1334, 750};
    Size designSize_{1334, 750};
    float frameZoom_ = 1.0f;
    bool statistics_ = false;
};

// The one mapping from window pixels to design coordinates (exact fit, y flipped).
Vec2 mapWindowToDesign(const Vec2& pixel, const Size& frameSize, const Size& designSize);

}  // namespace engine
