/*
 * A software rasteriser with floating-point pixels, plus the random and noise functions that feed
 * it. Shapes are expressed as signed distances in pixels, negative inside, and go through fillSdf,
 * which evaluates the paint and hands colour and coverage to blend. Pixels are stored with colour
 * already multiplied by alpha, while colours passed in or returned by get are not; code touching
 * px_ directly must respect that. Export divides alpha out again, converts to bytes and writes
 * through SDL_image.
 */
#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace artgen {

namespace {
float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// An S-curve that is flat at 0 and 1, so neighbouring noise cells join without a visible crease.
float smooth(float t) { return t * t * (3 - 2 * t); }
}  // namespace

// The target takes this colour's own alpha, so only the colour channels move.
Color Color::lighter(float amount) const { return mix(*this, Color{1, 1, 1, a}, amount); }
Color Color::darker(float amount) const { return mix(*this, Color{0, 0, 0, a}, amount); }

// Clamps t, which lets gradients and edge ramps pass values outside 0 to 1.
Color mix(const Color& a, const Color& b, float t) {
    t = clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color Paint::at(float x, float y) const {
    switch (kind) {
        case Kind::Solid:
            return from;
        case Kind::Linear: {
            float dx = p1.x - p0.x, dy = p1.y - p0.y;
            float len2 = dx * dx + dy * dy;
            // Projects the point onto the line from p0 to p1, giving 0 at p0 and 1 at p1.
            // Coinciding ends would divide by zero, so they yield the first colour.
            float t = len2 > 0 ? ((x - p0.x) * dx + (y - p0.y) * dy) / len2 : 0;
            return mix(from, to, t);
        }
        case Kind::Radial: {
            float d = std::hypot(x - p0.x, y - p0.y);
            // Here p1.x holds the radius, not a coordinate. A radius of zero or less paints the
            // second colour everywhere.
            return mix(from, to, p1.x > 0 ? d / p1.x : 1);
        }
    }
    return from;
}

// Sizes below 1 become 1, so the buffer is never empty and w_ - 1 stays a valid index. px_ is
// sized from w_ and h_, which must therefore be declared before it in the class.
Canvas::Canvas(int width, int height)
    : w_(std::max(1, width)), h_(std::max(1, height)), px_(std::size_t(w_) * h_, Color{0, 0, 0, 0}) {}

void Canvas::clear(const Color& c) {
    Color p{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    std::fill(px_.begin(), px_.end(), p);
}

void Canvas::fill(const Paint& paint) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) blend(x, y, paint.at(x + 0.5f, y + 0.5f), 1, false);
}

void Canvas::pixel(int x, int y, const Color& c) {
    // The second modulo handles negative x: with width 100, -3 becomes 97.
    if (wrapX_) x = ((x % w_) + w_) % w_;
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    blend(x, y, c, 1, false);
}

// Returns the colour with alpha divided out, or transparent black for an empty pixel. There is no
// bounds check here, in set or in blend, so callers must stay inside the canvas.
Color Canvas::get(int x, int y) const {
    const Color& p = px_[std::size_t(y) * w_ + x];
    if (p.a <= 0) return {0, 0, 0, 0};
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

// Replaces the pixel, alpha included, instead of blending over it.
void Canvas::set(int x, int y, const Color& c) {
    px_[std::size_t(y) * w_ + x] = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

void Canvas::blend(int x, int y, const Color& c, float coverage, bool additive) {
    Color& d = px_[std::size_t(y) * w_ + x];
    float a = clamp01(c.a * coverage);
    if (a <= 0) return;
    if (additive) {
        d.r = std::min(1.f, d.r + c.r * a);
        d.g = std::min(1.f, d.g + c.g * a);
        d.b = std::min(1.f, d.b + c.b * a);
        d.a = std::min(1.f, d.a + a);
        // Keeps each channel at or below alpha, so dividing alpha out later cannot give more than
        // 1.
        d.r = std::min(d.r, d.a);
        d.g = std::min(d.g, d.a);
        d.b = std::min(d.b, d.a);
        return;
    }
    // Ordinary "over" blending. White at half coverage on opaque black gives 0.5 in each channel
    // and alpha 0.5 + 1 * 0.5 = 1.
    float k = 1 - a;
    d.r = c.r * a + d.r * k;
    d.g = c.g * a + d.g * k;
    d.b = c.b * a + d.b * k;
    d.a = a + d.a * k;
}

// Runs body once in place, then once more for each side the shape sticks out of when wrapping is
// on. At width 100, a shape from -10 to 20 is repeated with shift 100, which fills columns 90 to
// 99. There is at most one copy per side.
template <typename F>
void Canvas::forEachWrap(float x0, float x1, F&& body) {
    body(0.f);
    if (!wrapX_) return;
    if (x0 < 0) body(float(w_));
    if (x1 > w_) body(-float(w_));
}

// The box only limits which pixels are tested, so it must enclose the whole shape or the shape is
// cut off. It is widened by a pixel for the soft edge.
void Canvas::fillSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, const Paint& paint,
                     bool additive) {
    forEachWrap(x0, x1, [&](float shift) {
        int ix0 = std::max(0, int(std::floor(x0 + shift)) - 1);
        int ix1 = std::min(w_, int(std::ceil(x1 + shift)) + 1);
        int iy0 = std::max(0, int(std::floor(y0)) - 1);
        int iy1 = std::min(h_, int(std::ceil(y1)) + 1);
        for (int y = iy0; y < iy1; ++y) {
            for (int x = ix0; x < ix1; ++x) {
                // Removing the shift evaluates the distance and paint in the shape's own
                // coordinates, so a gradient continues across the seam.
                float sx = x + 0.5f - shift, sy = y + 0.5f;
                float d = sdf(sx, sy);
                if (d >= 0.5f) continue;
                // Coverage falls over one pixel: full at d = -0.5, half on the outline, none from
                // 0.5. This needs distances in pixels; a scaled one would blur or harden the edge.
                blend(x, y, paint.at(sx, sy), clamp01(0.5f - d), additive);
            }
        }
    });
}

void Canvas::strokeSdf(float x0, float y0, float x1, float y1, const Sdf& sdf, float width,
                       const Paint& paint) {
    float hw = width * 0.5f;
    // Points within half the width of the outline, on either side, become the inside. The box
    // grows by the same amount.
    fillSdf(x0 - hw, y0 - hw, x1 + hw, y1 + hw,
            [&](float x, float y) { return std::fabs(sdf(x, y)) - hw; }, paint);
}

float sdCircle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

float sdEllipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Scaled-circle approximation, corrected by the gradient length: good enough for 1 px AA.
    float dx = (x - cx) / rx, dy = (y - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient below would be 0 / 0, so the depth to the nearest side is
    // returned directly.
    if (k == 0) return -std::min(rx, ry);
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy) / k;
    // k is 1 on the outline, and dividing by the gradient turns k - 1 into pixels. For radii 10
    // and 5 at offset (12, 0), k = 1.2 and g = 0.1, giving 2.
    return (k - 1) / std::max(g, 1e-4f);
}

float sdRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    // A radius larger than a half side is reduced so that the corners still fit; zero gives square
    // corners.
    r = std::min({r, hw, hh});
    float qx = std::fabs(x - cx) - hw + r, qy = std::fabs(y - cy) - hh + r;
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // The first term measures distance outside the inner rectangle, the second depth within it.
    // With half sides 10 and 5, radius 2 and offset (13, 0), q is (5, -3) and the result is 5 + 0
    // - 2 = 3.
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
}

float sdSegment(float x, float y, Pt a, Pt b) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // Clamping to the ends gives lines round caps. A zero-length segment acts as a single point.
    float h = len2 > 0 ? clamp01((px * bx + py * by) / len2) : 0;
    return std::hypot(px - bx * h, py - by * h);
}

// Finds the nearest edge, then signs the distance by counting crossings, so either winding works.
// Fewer than three points give a huge distance and nothing is drawn.
float sdPolygon(float x, float y, const std::vector<Pt>& v) {
    std::size_t n = v.size();
    if (n < 3) return 1e9f;
    float d = (x - v[0].x) * (x - v[0].x) + (y - v[0].y) * (y - v[0].y);
    float s = 1;
    for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        float wx = x - v[i].x, wy = y - v[i].y;
        float len2 = ex * ex + ey * ey;
        float h = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
        float bx = wx - ex * h, by = wy - ey * h;
        d = std::min(d, bx * bx + by * by);
        // One end of the height range is inclusive and the other exclusive, so a vertex shared by
        // two edges is not counted twice. Each crossing flips s, which starts as outside.
        bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = ex * wy > ey * wx;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

void Canvas::circle(float cx, float cy, float r, const Paint& p) {
    fillSdf(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, p);
}

void Canvas::ellipse(float cx, float cy, float rx, float ry, const Paint& p) {
    fillSdf(cx - rx, cy - ry, cx + rx, cy + ry,
            [=](float x, float y) { return sdEllipse(x, y, cx, cy, rx, ry); }, p);
}

void Canvas::ring(float cx, float cy, float r, float width, const Paint& p) {
    strokeSdf(cx - r, cy - r, cx + r, cy + r, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); },
              width, p);
}

void Canvas::rect(float x, float y, float w, float h, const Paint& p) { roundRect(x, y, w, h, 0, p); }

void Canvas::roundRect(float x, float y, float w, float h, float radius, const Paint& p) {
    float cx = x + w / 2, cy = y + h / 2;
    fillSdf(x, y, x + w, y + h,
            [=](float px, float py) { return sdRoundRect(px, py, cx, cy, w / 2, h / 2, radius); }, p);
}

void Canvas::strokeRoundRect(float x, float y, float w, float h, float radius, float width,
                             const Paint& p) {
    float cx = x + w / 2, cy = y + h / 2;
    strokeSdf(x, y, x + w, y + h,
              [=](float px, float py) { return sdRoundRect(px, py, cx, cy, w / 2, h / 2, radius); },
              width, p);
}

namespace {
// An empty list leaves the box inverted, so the loops in fillSdf never run.
void bounds(const std::vector<Pt>& pts, float& x0, float& y0, float& x1, float& y1) {
    x0 = y0 = 1e9f;
    x1 = y1 = -1e9f;
    for (const Pt& q : pts) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
}
}  // namespace

void Canvas::polygon(const std::vector<Pt>& pts, const Paint& p) {
    float x0, y0, x1, y1;
    bounds(pts, x0, y0, x1, y1);
    fillSdf(x0, y0, x1, y1, [&](float x, float y) { return sdPolygon(x, y, pts); }, p);
}

void Canvas::strokePolygon(const std::vector<Pt>& pts, float width, const Paint& p) {
    float x0, y0, x1, y1;
    bounds(pts, x0, y0, x1, y1);
    strokeSdf(x0, y0, x1, y1, [&](float x, float y) { return sdPolygon(x, y, pts); }, width, p);
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, const Paint& p) {
    float hw = width / 2;
    Pt a{x0, y0}, b{x1, y1};
    fillSdf(std::min(x0, x1) - hw, std::min(y0, y1) - hw, std::max(x0, x1) + hw, std::max(y0, y1) + hw,
            [=](float x, float y) { return sdSegment(x, y, a, b) - hw; }, p);
}

void Canvas::star(float cx, float cy, float outer, float inner, int points, float rotationDeg,
                  const Paint& p) {
    std::vector<Pt> pts;
    // Subtracting a quarter turn points the first tip upwards at rotation 0, since y grows
    // downwards.
    float rot = rotationDeg * float(M_PI) / 180 - float(M_PI) / 2;
    for (int i = 0; i < points * 2; ++i) {
        float r = i % 2 == 0 ? outer : inner;
        // Outer and inner corners alternate in equal steps; five points make ten corners 36
        // degrees apart.
        float a = rot + float(M_PI) * i / points;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygon(pts, p);
}

// Adds light instead of covering. Opacity starts at c.a * strength in the centre and falls evenly
// to zero at the radius, so it is half that midway.
void Canvas::glow(float cx, float cy, float radius, const Color& c, float strength) {
    fillSdf(cx - radius, cy - radius, cx + radius, cy + radius,
            [=](float x, float y) { return sdCircle(x, y, cx, cy, radius); },
            Paint::radial(c.withAlpha(c.a * strength), {cx, cy}, c.withAlpha(0), radius), true);
}

void Canvas::draw(const Canvas& other, int ox, int oy, float alpha) {
    for (int y = 0; y < other.h_; ++y) {
        int ty = y + oy;
        if (ty < 0 || ty >= h_) continue;
        for (int x = 0; x < other.w_; ++x) {
            int tx = x + ox;
            if (wrapX_) tx = ((tx % w_) + w_) % w_;
            if (tx < 0 || tx >= w_) continue;
            const Color& s = other.px_[std::size_t(y) * other.w_ + x];
            if (s.a <= 0) continue;
            Color& d = px_[std::size_t(ty) * w_ + tx];
            // Source pixels are already multiplied by their alpha, so only the extra alpha factor
            // is applied to their colour.
            float k = 1 - s.a * alpha;
            d.r = s.r * alpha + d.r * k;
            d.g = s.g * alpha + d.g * k;
            d.b = s.b * alpha + d.b * k;
            d.a = s.a * alpha + d.a * k;
        }
    }
}

// Leaves pixel alpha alone and ignores t.a. Components above 1 could push colour past alpha, which
// toRGBA8 then caps.
void Canvas::tint(const Color& t) {
    for (Color& p : px_) {
        p.r *= t.r;
        p.g *= t.g;
        p.b *= t.b;
    }
}

Canvas Canvas::mirroredX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.px_[std::size_t(y) * w_ + x] = px_[std::size_t(y) * w_ + (w_ - 1 - x)];
    return out;
}

// Averages bilinear samples spread over the source area of each output pixel. Working on
// alpha-multiplied values keeps transparent pixels from darkening edges.
Canvas Canvas::resized(int width, int height) const {
    Canvas out(width, height);
    float sx = float(w_) / out.w_, sy = float(h_) / out.h_;
    for (int y = 0; y < out.h_; ++y) {
        for (int x = 0; x < out.w_; ++x) {
            Color acc{0, 0, 0, 0};
            int n = 0;
            // Sample a small grid inside the source footprint.
            int steps = std::max(1, int(std::ceil(std::max(sx, sy))));
            // Shrinking 200 px to 50 gives a ratio of 4 and so 4 x 4 samples; enlarging uses a
            // single one. The larger of the two axis ratios sets both counts.
            for (int j = 0; j < steps; ++j) {
                for (int i = 0; i < steps; ++i) {
                    // The half offsets align pixel centres: at equal size, x = 3 maps to (3 + 0.5)
                    // * 1 - 0.5 = 3, reproducing the pixel exactly.
                    float fx = (x + (i + 0.5f) / steps) * sx - 0.5f, fy = (y + (j + 0.5f) / steps) * sy - 0.5f;
                    int x0 = std::clamp(int(std::floor(fx)), 0, w_ - 1), y0 = std::clamp(int(std::floor(fy)), 0, h_ - 1);
                    int x1 = std::min(x0 + 1, w_ - 1), y1 = std::min(y0 + 1, h_ - 1);
                    float tx = std::clamp(fx - x0, 0.f, 1.f), ty = std::clamp(fy - y0, 0.f, 1.f);
                    auto at = [&](int xx, int yy) { return px_[std::size_t(yy) * w_ + xx]; };
                    Color a = mix(at(x0, y0), at(x1, y0), tx), b = mix(at(x0, y1), at(x1, y1), tx);
                    Color c = mix(a, b, ty);
                    acc.r += c.r;
                    acc.g += c.g;
                    acc.b += c.b;
                    acc.a += c.a;
                    ++n;
                }
            }
            out.px_[std::size_t(y) * out.w_ + x] = {acc.r / n, acc.g / n, acc.b / n, acc.a / n};
        }
    }
    return out;
}

void Canvas::outline(float radius, const Color& c) {
    int r = int(std::ceil(radius));
    // The spread alpha is computed in full before any pixel changes, or the outline would grow
    // from itself. Nothing is drawn beyond the canvas, so leave a margin of about the radius
    // around the picture.
    std::vector<float> grown(px_.size(), 0.f);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r && best < 1; ++dy) {
                int yy = y + dy;
                if (yy < 0 || yy >= h_) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    int xx = x + dx;
                    if (xx < 0 || xx >= w_) continue;
                    float dist = std::sqrt(float(dx * dx + dy * dy));
                    // For radius 2 the reach is full up to 1.5 px, half at 2 and zero from 2.5,
                    // which softens the outer edge.
                    float fall = clamp01(radius + 0.5f - dist);
                    best = std::max(best, px_[std::size_t(yy) * w_ + xx].a * fall);
                }
            }
            grown[std::size_t(y) * w_ + x] = best;
        }
    }
    for (std::size_t i = 0; i < px_.size(); ++i) {
        Color& d = px_[i];
        float a = grown[i] * c.a;
        float k = 1 - d.a;  // outline goes behind
        d.r += c.r * a * k;
        d.g += c.g * a * k;
        d.b += c.b * a * k;
        d.a += a * k;
    }
}

// Divides alpha out, since the image formats expect plain colour, and writes bytes in R, G, B, A
// order. Fully transparent pixels become all zeros.
std::vector<uint8_t> Canvas::toRGBA8() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Color& p = px_[i];
        float a = clamp01(p.a);
        float r = a > 0 ? p.r / a : 0, g = a > 0 ? p.g / a : 0, b = a > 0 ? p.b / a : 0;
        out[i * 4 + 0] = uint8_t(std::lround(clamp01(r) * 255));
        out[i * 4 + 1] = uint8_t(std::lround(clamp01(g) * 255));
        out[i * 4 + 2] = uint8_t(std::lround(clamp01(b) * 255));
        out[i * 4 + 3] = uint8_t(std::lround(a * 255));
    }
    return out;
}

namespace {
// The surface uses rgba's memory without copying it, so the vector must outlive the surface. A
// jpgQuality of zero or less selects PNG.
bool saveSurface(std::vector<uint8_t>& rgba, int w, int h, const std::string& path, int jpgQuality) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        std::fprintf(stderr, "artgen: surface for %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    int rc = jpgQuality > 0 ? IMG_SaveJPG(s, path.c_str(), jpgQuality) : IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) std::fprintf(stderr, "artgen: cannot write %s: %s\n", path.c_str(), IMG_GetError());
    return rc == 0;
}
}  // namespace

bool Canvas::savePng(const std::string& path) const {
    std::vector<uint8_t> rgba = toRGBA8();
    return saveSurface(rgba, w_, h_, path, 0);
}

bool Canvas::saveJpg(const std::string& path, int quality) const {
    std::vector<uint8_t> rgba = toRGBA8();
    // JPEG has no alpha. Partly transparent pixels are written at their full colour and empty ones
    // as black.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return saveSurface(rgba, w_, h_, path, quality);
}

// A xorshift generator: a state of zero would stay zero forever, so s_ must start non-zero.
uint32_t Rng::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

// Uses 24 bits because a float holds them exactly, giving a fraction from 0 up to but not
// including 1.
float Rng::uniform(float lo, float hi) { return lo + (hi - lo) * float(next() & 0xffffff) / float(0x1000000); }

// Both ends are included: range(1, 6) adds 0 to 5 to 1. hi must not be below lo, as hi = lo - 1
// would divide by zero.
int Rng::range(int lo, int hi) { return lo + int(next() % uint32_t(hi - lo + 1)); }

namespace {
// Hashes a grid point to a repeatable value from 0 to 1. The arithmetic is unsigned, so overflow
// and negative coordinates wrap in a defined way.
float lattice(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffff) / 65535.f;
}
}  // namespace

float valueNoise(float x, float y, uint32_t seed, int periodX) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = smooth(x - ix), fy = smooth(y - iy);
    // With a period of 3, the right neighbour of cell 2 is cell 0 again, which closes the seam.
    // Only x repeats; zero or less turns it off.
    auto wrap = [&](int v) { return periodX > 0 ? ((v % periodX) + periodX) % periodX : v; };
    float a = lattice(wrap(ix), iy, seed), b = lattice(wrap(ix + 1), iy, seed);
    float c = lattice(wrap(ix), iy + 1, seed), d = lattice(wrap(ix + 1), iy + 1, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fbm(float x, float y, uint32_t seed, int octaves, int periodX) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amp * valueNoise(x, y, seed + uint32_t(i) * 101u, periodX);
        norm += amp;
        x *= 2;
        y *= 2;
        // The period must double along with x, so that each finer layer still repeats over the
        // same width.
        periodX *= 2;
        amp *= 0.5f;
    }
    // Dividing by the summed weights keeps the result within 0 to 1; five octaves sum to 0.96875.
    // At least one octave is needed, or this is 0 / 0.
    return sum / norm;
}

}  // namespace artgen
