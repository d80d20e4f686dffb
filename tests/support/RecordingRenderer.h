/*
 * Draw and clip calls become RecordedCall entries appended to one public list, which tests read
 * directly or filter with ofKind. The list is emptied by beginFrame and left alone by endFrame, so
 * a finished frame can be inspected until the next one begins.
 */
#pragma once
// A renderer for tests that keeps every call of a frame in order, with its geometry, and
// draws nothing.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace bwtest {

// One struct serves all kinds. Only the fields set by the matching method carry meaning and the
// others keep their defaults, so check kind before reading them.
struct RecordedCall {
    enum class Kind { Quad, Triangles, Polygon, BeginInvertedClip, EndInvertedClip, PushClipRect, PopClipRect };
    Kind kind = Kind::Quad;
    engine::TexturedQuad quad;
    const engine::Texture* texture = nullptr;
    std::vector<engine::Vertex> vertices;
    engine::BlendMode blend = engine::BlendMode::Normal;
    std::vector<engine::Vec2> points;
    engine::Color4F fill, border;
    float borderWidth = 0;
    engine::Rect rect;
};

class RecordingRenderer : public engine::Renderer {
public:
    using Kind = RecordedCall::Kind;

    void beginFrame(const engine::Color4B&) override { calls.clear(); }
    void endFrame() override {}
    void drawQuad(const engine::TexturedQuad& quad) override {
        RecordedCall c;
        c.kind = Kind::Quad;
        c.quad = quad;
        // Also stored outside the quad, so Quad and Triangles calls can be checked through the
        // same field. Only the pointer is kept, not the texture.
        c.texture = quad.texture;
        calls.push_back(c);
    }
    void drawTriangles(const engine::Texture* texture, const engine::Vertex* vertices, int count,
                       engine::BlendMode blend, engine::ColorFilter) override {
        RecordedCall c;
        c.kind = Kind::Triangles;
        c.texture = texture;
        // Copied because the caller's array may be gone or reused by the time a test looks. The
        // colour filter is not kept.
        c.vertices.assign(vertices, vertices + count);
        c.blend = blend;
        calls.push_back(c);
    }
    void drawPolygon(const engine::Vec2* points, int count, const engine::Color4F& fill,
                     float borderWidth, const engine::Color4F& border) override {
        RecordedCall c;
        c.kind = Kind::Polygon;
        c.points.assign(points, points + count);
        c.fill = fill;
        c.border = border;
        c.borderWidth = borderWidth;
        calls.push_back(c);
    }
    void beginInvertedClip(const engine::Rect& hole) override { push(Kind::BeginInvertedClip, hole); }
    void endInvertedClip() override { push(Kind::EndInvertedClip, {}); }
    void pushClipRect(const engine::Rect& rect) override { push(Kind::PushClipRect, rect); }
    void popClipRect() override { push(Kind::PopClipRect, {}); }

    // Returns copies in call order, so the result survives a later beginFrame.
    std::vector<RecordedCall> ofKind(Kind kind) const {
        std::vector<RecordedCall> out;
        for (const auto& c : calls) {
            if (c.kind == kind) out.push_back(c);
        }
        return out;
    }

    std::vector<RecordedCall> calls;

private:
    void push(Kind kind, const engine::Rect& rect) {
        RecordedCall c;
        c.kind = kind;
        c.rect = rect;
        calls.push_back(c);
    }
};

}  // namespace bwtest
