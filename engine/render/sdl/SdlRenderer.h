#pragma once
// The SDL2 backend: draws into a window (accelerated renderer when available, else software)
// or into an offscreen RGBA surface with the software renderer (no display needed).
// The design area is stretched over the output, each axis on its own; design coordinates have
// their origin bottom-left with y up, output pixels top-left with y down.
// Quads whose transform (as it lands in output pixels) is only scale, rotation and flip go
// through SDL's copy path; skewed quads (also rotated ones under a non-uniform design stretch),
// fractional source rectangles, triangle lists and polygons go through the geometry path.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Software renderer on a width x height RGBA surface; the design size starts as the
    // surface size. Null (logged) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    // A renderer for an existing window; null (logged) when SDL cannot make one.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window,
                                                        const Size& designSize = Size(1334, 750));
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void setDesignSize(const Size& size);
    Size getDesignSize() const;
    // Output size in pixels (follows window resizes).
    Size getOutputSize() const;
    bool isOffscreen() const;
    bool isSoftware() const;
    SDL_Renderer* getSdlRenderer() const;
    // Window renderers keep a copy of each finished frame (read back before presenting) so
    // that saveFrameToPng and copyLastFrame work; offscreen renderers always have one.
    void setKeepFrames(bool keep);

    // Design point to output pixel.
    Vec2 designToPixel(const Vec2& design) const;

    // The last finished frame, RGBA rows top to bottom; false when there is none.
    bool copyLastFrame(int& width, int& height, std::vector<uint8_t>& rgba) const override;

    // Draw calls split by the path they took in the last finished frame.
    struct Stats {
        int copies = 0;      // SDL_RenderCopyEx
        int geometry = 0;    // SDL_RenderGeometry
        int fills = 0;       // SDL_RenderFillRect
        int skipped = 0;     // fully clipped or transparent
    };
    const Stats& getLastFrameStats() const;

    // Renderer
    void beginFrame(const Color4B& clear) override;
    void endFrame() override;
    void drawQuad(const TexturedQuad& quad) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, int count, BlendMode blend,
                       ColorFilter filter) override;
    void drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                     const Color4F& border) override;
    void beginInvertedClip(const Rect& hole) override;
    void endInvertedClip() override;
    void pushClipRect(const Rect& rect) override;
    void popClipRect() override;
    bool saveFrameToPng(const std::string& path) override;
    bool producesPixels() const override { return true; }
    int getLastFrameDrawCount() const override;

    struct Impl;

private:
    explicit SdlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
