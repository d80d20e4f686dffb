/*
 * Tallies the draw and clip calls between beginFrame and endFrame, then publishes the tally as the
 * last frame's counts.
 */
#include "engine/render/null/NullRenderer.h"

namespace engine {

void NullRenderer::beginFrame(const Color4B&) { current_ = Counts{}; }

void NullRenderer::endFrame() {
    last_ = current_;
    ++frames_;
}

void NullRenderer::drawQuad(const TexturedQuad&) { ++current_.quads; }

void NullRenderer::drawTriangles(const Texture*, const Vertex* vertices, int count, BlendMode,
                                 ColorFilter) {
    if (!vertices || count < 3) return;
    ++current_.triangleLists;
    // Leftover vertices make no triangle: 7 vertices count as one list and 2 triangles.
    current_.triangles += count / 3;
}

void NullRenderer::drawPolygon(const Vec2* points, int count, const Color4F&, float, const Color4F&) {
    if (points && count >= 3) ++current_.polygons;
}

void NullRenderer::beginInvertedClip(const Rect&) { ++current_.clips; }
void NullRenderer::endInvertedClip() {}
void NullRenderer::pushClipRect(const Rect&) { ++current_.clips; }
void NullRenderer::popClipRect() {}

}  // namespace engine
