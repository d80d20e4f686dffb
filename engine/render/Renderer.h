#pragma once
// What the scene graph draws through. Backends: the SDL renderer (window or offscreen
// software surface) and the null renderer (records draw counts, draws nothing).
// All positions handed to a renderer are in design coordinates (origin bottom-left, y up).

#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

class Texture;

enum class BlendMode { Normal, Additive };
// Colour transform applied to a textured draw: Gray draws the luminance (the grey-out
// program), None draws normally.
enum class ColorFilter { None, Gray };

struct TexturedQuad {
    const Texture* texture = nullptr;  // null: a solid rectangle in `color`
    Rect source;                       // texel rectangle, origin top-left; empty = whole texture
    Size size;                         // quad size in the node's own units
    Vec2 offset;                       // bottom-left corner of the quad in node units
    Affine transform;                  // node space -> design space
    Color4B color{255, 255, 255, 255}; // tint and opacity
    BlendMode blend = BlendMode::Normal;
    ColorFilter filter = ColorFilter::None;
    bool flipX = false, flipY = false;
};

struct Vertex {
    Vec2 position;  // design space
    Vec2 uv;        // 0..1, origin top-left of the texture
    Color4B color{255, 255, 255, 255};
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;

    virtual void drawQuad(const TexturedQuad& quad) = 0;
    // Triangle list (count a multiple of 3); texture may be null.
    virtual void drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                               BlendMode blend, ColorFilter filter) = 0;
    // A convex polygon in design space, filled, with an optional outline.
    virtual void drawPolygon(const Vec2* points, int count, const Color4F& fill,
                             float borderWidth, const Color4F& border) = 0;
    // Inverted clipping: between begin and end, nothing is drawn inside `hole` (a design-space
    // rectangle). Calls nest.
    virtual void beginInvertedClip(const Rect& hole) = 0;
    virtual void endInvertedClip() = 0;
    // Rectangular clipping (scroll views): only inside `rect`. Calls nest (intersect).
    virtual void pushClipRect(const Rect& rect) = 0;
    virtual void popClipRect() = 0;

    // Writes the last finished frame as a PNG; false when the backend has no pixels.
    virtual bool saveFrameToPng(const std::string& path) { (void)path; return false; }
    // The last finished frame, RGBA rows top to bottom (the buffer is reused); false when the
    // backend has no pixels or no finished frame.
    virtual bool copyLastFrame(int& width, int& height, std::vector<uint8_t>& rgba) const {
        (void)width;
        (void)height;
        (void)rgba;
        return false;
    }
    // True when draws have visible effect.
    virtual bool producesPixels() const { return false; }
    // Number of draw calls in the last finished frame (tests and benchmarks).
    virtual int getLastFrameDrawCount() const { return 0; }
};

}  // namespace engine
