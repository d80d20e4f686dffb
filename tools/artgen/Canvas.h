#pragma once
// An RGBA picture in floating point with anti-aliased shape drawing. Shapes are described by
// signed distance (negative inside), so every edge gets one pixel of smoothing. Coordinates:
// origin top-left, y down, pixel centres at +0.5.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    static Color rgb(int r, int g, int b, float a = 1) { return {r / 255.f, g / 255.f, b / 255.f, a}; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color lighter(float amount) const;  // towards white, 0..1
    Color darker(float amount) const;   // towards black, 0..1
};
Color mix(const Color& a, const Color& b, float t);

struct Pt {
    float x = 0, y = 0;
};

// How a shape is coloured: solid, or a linear / radial gradient between two colours.
struct Paint {
    enum class Kind { Solid, Linear, Radial } kind = Kind::Solid;
    Color from, to;
    Pt p0, p1;      // linear: from p0 to p1; radial: centre p0, radius p1.x
    static Paint solid(const Color& c) { return {Kind::Solid, c, c, {}, {}}; }
    static Paint linear(const Color& a, Pt p0, const Color& b, Pt p1) { return {Kind::Linear, a, b, p0, p1}; }
    static Paint vertical(const Color& top, float y0, const Color& bottom, float y1) {
        return linear(top, {0, y0}, bottom, {0, y1});
    }
    static Paint radial(const Color& centre, Pt c, const Color& edge, float radius) {
        return {Kind::Radial, centre, edge, c, {radius, 0}};
    }
    Color at(float x, float y) const;
};

using Sdf = std::function<float(float x, float y)>;

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Shapes wrap around the left/right edges (for horizontally tiling backgrounds).
    void setWrapX(bool wrap) { wrapX_ = wrap; }

    void clear(const Color& c);
    void fill(const Paint& paint);  // the whole picture, blended over
    void pixel(int x, int y, const Color& c);  // blended over
    Color get(int x, int y) const;
    void set(int x, int y, const Color& c);

    // Fills where sdf < 0 within the box [x0, x1) x [y0, y1).
    void fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& paint,
                 bool additive = false);
    // Draws a band of the given width along the sdf's zero line.
    void strokeSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, float width,
                   const Paint& paint);

    void circle(float cx, float cy, float r, const Paint& p);
    void ellipse(float cx, float cy, float rx, float ry, const Paint& p);
    void ring(float cx, float cy, float r, float width, const Paint& p);
    void rect(float x, float y, float w, float h, const Paint& p);
    void roundRect(float x, float y, float w, float h, float radius, const Paint& p);
    void strokeRoundRect(float x, float y, float w, float h, float radius, float width, const Paint& p);
    void polygon(const std::vector<Pt>& pts, const Paint& p);
    void strokePolygon(const std::vector<Pt>& pts, float width, const Paint& p);
    void line(float x0, float y0, float x1, float y1, float width, const Paint& p);
    void star(float cx, float cy, float outer, float inner, int points, float rotationDeg, const Paint& p);
    // A soft additive light: colour fades from the centre to nothing at the radius.
    void glow(float cx, float cy, float radius, const Color& c, float strength = 1);

    // Blends another picture over this one at (x, y), optionally scaled by alpha.
    void draw(const Canvas& other, int x, int y, float alpha = 1);
    // Multiplies every pixel's colour by `tint` (alpha kept).
    void tint(const Color& tint);
    // A copy mirrored left-right.
    Canvas mirroredX() const;
    // A resampled copy (area average when shrinking, bilinear when growing).
    Canvas resized(int width, int height) const;
    // Adds a dark outline of `radius` pixels around everything opaque (shadowed sprites read
    // better on busy backgrounds).
    void outline(float radius, const Color& c);

    // Writes PNG (8-bit RGBA) or JPG (opaque); false with a message on failure.
    bool savePng(const std::string& path) const;
    bool saveJpg(const std::string& path, int quality = 90) const;
    std::vector<uint8_t> toRGBA8() const;

private:
    void blend(int x, int y, const Color& c, float coverage, bool additive);
    template <typename F>
    void forEachWrap(float x0, float x1, F&& body);

    int w_, h_;
    bool wrapX_ = false;
    std::vector<Color> px_;
};

// Distance helpers (negative inside).
float sdCircle(float x, float y, float cx, float cy, float r);
float sdEllipse(float x, float y, float cx, float cy, float rx, float ry);
float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r);
float sdSegment(float x, float y, Pt a, Pt b);
float sdPolygon(float x, float y, const std::vector<Pt>& pts);

// A deterministic pseudo-random source (the same pictures on every machine).
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 12345u) {}
    uint32_t next();
    float uniform(float lo = 0, float hi = 1);
    int range(int lo, int hi);  // inclusive

private:
    uint32_t s_;
};

// Smooth value noise in 0..1, periodic in x with `periodX` (0 = not periodic).
float valueNoise(float x, float y, uint32_t seed, int periodX);
float fbm(float x, float y, uint32_t seed, int octaves, int periodX);

}  // namespace artgen
