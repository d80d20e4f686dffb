/*
 * Work adds up in one set of counts while a frame is open and is copied to a second set when the
 * frame ends. Callers can therefore read a finished frame's counts while the next one is being
 * recorded.
 */
#pragma once
// A renderer for headless runs: counts what a frame would draw and draws nothing.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct Counts {
        int quads = 0;
        int triangleLists = 0;
        int triangles = 0;
        int polygons = 0;
        int clips = 0;  // clip rects and inverted clips begun
        // Clips draw nothing and triangles are already covered by their list, so 2 quads and one
        // list of 4 triangles give 3.
        int total() const { return quads + triangleLists + polygons; }
    };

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
    int getLastFrameDrawCount() const override { return last_.total(); }

    const Counts& getLastFrameCounts() const { return last_; }
    const Counts& getCurrentCounts() const { return current_; }
    int getFrameCount() const { return frames_; }

private:
    // `last_` stays all zero until the first endFrame.
    Counts current_, last_;
    int frames_ = 0;
};

}  // namespace engine
