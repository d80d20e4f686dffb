/*
 * Paints scrolling layers and menu backdrops from a palette and a seed. Both public functions turn
 * on horizontal wrapping before they draw, then stack the helpers from back to front. Shapes cross
 * the side edges through the canvas's wrapping, while sky and ridge write pixels directly and rely
 * on periodic noise to meet at the seam. Random draws come from a seeded sequence, so adding,
 * removing or reordering one changes what is drawn after it.
 */
#include <algorithm>
#include <cmath>

#include "Art.h"

namespace artgen {

namespace {

struct Palette {
    Color skyTop, skyBottom, nebulaA, nebulaB, rock, rockLight;
};

// Any set other than 2 or 3 gets the blue palette.
Palette paletteFor(int set) {
    switch (set) {
        case 2:  // crimson nebula
            return {Color::rgb(20, 4, 18), Color::rgb(70, 16, 36), Color::rgb(230, 70, 90), Color::rgb(255, 170, 80),
                    Color::rgb(70, 40, 45), Color::rgb(170, 110, 90)};
        case 3:  // green canyon world
            return {Color::rgb(4, 18, 20), Color::rgb(20, 60, 55), Color::rgb(60, 200, 160), Color::rgb(140, 240, 120),
                    Color::rgb(50, 60, 45), Color::rgb(140, 150, 100)};
        default:  // deep blue space
            return {Color::rgb(3, 6, 24), Color::rgb(18, 28, 70), Color::rgb(90, 110, 255), Color::rgb(200, 90, 255),
                    Color::rgb(50, 55, 75), Color::rgb(130, 140, 170)};
    }
}

// Far sky: gradient, two-colour nebula from periodic noise, and stars.
void sky(Canvas& c, const Palette& p, uint32_t seed) {
    int w = c.width(), h = c.height();
    // A whole number of noise cells must span the width, or the left and right edges would not
    // match. For w = 1000, 1000 / 300 rounds to 3 cells of about 333 px each.
    int period = std::max(1, int(std::lround(w / 300.f)));
    float scale = float(w) / period;
    for (int y = 0; y < h; ++y) {
        float ty = float(y) / h;
        Color base = mix(p.skyTop, p.skyBottom, ty);
        for (int x = 0; x < w; ++x) {
            float n = fbm(x / scale, y / scale, seed, 5, period);
            // Picks the hue between the two nebula colours. It runs at twice the frequency, so its
            // period doubles too and it still repeats after exactly one width.
            float m = fbm(x * 2 / scale, y * 2 / scale + 7, seed + 9, 4, period * 2);
            // Noise below 0.42 leaves plain sky. At n = 0.7 this gives 0.616, and the squared term
            // below mixes in about 61% nebula. The 0.75 cap keeps some of the gradient visible.
            float neb = std::max(0.f, n - 0.42f) * 2.2f;
            Color col = mix(base, mix(p.nebulaA, p.nebulaB, m), std::min(0.75f, neb * neb * 1.6f));
            c.set(x, y, col);
        }
    }
    Rng rng(seed);
    // One star per 900 pixels of area, so density stays the same at any size: 1500 x 750 gets
    // 1250.
    for (int i = 0; i < w * h / 900; ++i) {
        float x = rng.uniform(0, float(w)), y = rng.uniform(0, float(h));
        float b = rng.uniform(0.3f, 1);
        c.circle(x, y, rng.uniform(0.5f, 1.4f), Paint::solid(Color{1, 1, 1, b}));
    }
    for (int i = 0; i < 14; ++i) {
        float x = rng.uniform(0, float(w)), y = rng.uniform(0, float(h));
        c.glow(x, y, rng.uniform(6, 14), Color::rgb(200, 220, 255), 0.9f);
        c.star(x, y, rng.uniform(5, 9), 0.8f, 4, 0, Paint::solid(Color{1, 1, 1, 0.9f}));
    }
}

void planets(Canvas& c, const Palette& p, uint32_t seed) {
    Rng rng(seed);
    int w = c.width(), h = c.height();
    for (int i = 0; i < 3; ++i) {
        // The first planet is 1.8 times larger: at height 750 its radius is 72 to 216, against 40
        // to 120 for the others.
        float r = rng.uniform(40, 120) * (i == 0 ? 1.8f : 1) * h / 750.f;  // sizes follow the height
        float x = w * (0.15f + 0.33f * i) + rng.uniform(-60, 60), y = rng.uniform(r, h * 0.55f);
        Color col = mix(p.nebulaA, p.nebulaB, rng.uniform(0, 1)).darker(rng.uniform(0.1f, 0.35f));
        col = mix(col, p.rockLight, 0.25f);
        auto ringSdf = [=](float px, float py) { return sdEllipse(px, py, x, y, r * 1.9f, r * 0.35f); };
        bool ringed = i == 1;
        // The full ring goes down first so that the disc covers its far half. The near half is
        // drawn again after the bands.
        if (ringed) c.strokeSdf(x - r * 2, y - r, x + r * 2, y + r, ringSdf, 5, Paint::solid(p.rockLight.withAlpha(0.55f)));
        c.glow(x, y, r * 1.35f, col, 0.35f);
        c.circle(x, y, r, Paint::radial(col.lighter(0.45f), {x - r * 0.4f, y - r * 0.4f}, col.darker(0.85f), r * 1.5f));
        // Bands.
        for (int b = 0; b < 4; ++b) {
            float by = y - r * 0.6f + b * r * 0.4f;
            // Taking the larger of two distances intersects the shapes, which clips a 6 px strip
            // to the disc.
            c.fillSdf(x - r, by - 5, x + r, by + 5,
                      [=](float px, float py) { return std::max(sdCircle(px, py, x, y, r - 1), std::fabs(py - by) - 3.f); },
                      Paint::solid(col.darker(0.4f).withAlpha(0.35f)));
        }
        if (ringed) {
            // The near half of the ring passes in front of the planet.
            c.fillSdf(x - r * 2, y, x + r * 2, y + r, [=](float px, float py) { return std::max(std::fabs(ringSdf(px, py)) - 2.5f, y - py); },
                        Paint::solid(p.rockLight.lighter(0.2f).withAlpha(0.75f)));
        }
    }
}

// Drifting rocks, larger and sharper for nearer layers.
void asteroids(Canvas& c, const Palette& p, uint32_t seed, int count, float minR, float maxR, float blur) {
    Rng rng(seed);
    int w = c.width(), h = c.height();
    for (int i = 0; i < count; ++i) {
        float r = rng.uniform(minR, maxR);
        // Only x wraps, so y is kept about a radius away from the top and bottom.
        float x = rng.uniform(0, float(w)), y = rng.uniform(r, h - r);
        std::vector<Pt> pts;
        int n = 9;
        for (int k = 0; k < n; ++k) {
            float a = float(M_PI) * 2 * k / n, rr = r * rng.uniform(0.7f, 1.1f);
            pts.push_back({x + std::cos(a) * rr, y + std::sin(a) * rr});
        }
        // Despite its name, blur only scales opacity here; edges stay equally sharp.
        c.polygon(pts, Paint::radial(p.rockLight.withAlpha(blur), {x - r * 0.4f, y - r * 0.5f}, p.rock.darker(0.5f).withAlpha(blur), r * 1.6f));
        for (int k = 0; k < 2; ++k) {
            float cr = r * rng.uniform(0.12f, 0.25f);
            float ox = x + rng.uniform(-r * 0.4f, r * 0.4f), oy = y + rng.uniform(-r * 0.4f, r * 0.4f);
            c.circle(ox, oy, cr, Paint::solid(p.rock.darker(0.4f).withAlpha(0.6f * blur)));
        }
    }
}

// Ground silhouette along the bottom for the nearest layer (periodic terrain).
void ridge(Canvas& c, const Palette& p, uint32_t seed, float base, float amp, const Color& col) {
    int w = c.width(), h = c.height();
    int period = std::max(1, int(std::lround(w / 160.f)));
    float scale = float(w) / period;
    for (int x = 0; x < w; ++x) {
        // Sampling one fixed noise row turns the 2D noise into a height profile along x.
        float n = fbm(x / scale, 0.5f, seed, 4, period);
        float top = h - base - n * amp;
        for (int y = int(top); y < h; ++y) {
            if (y < 0) continue;
            // Softens the crest over 1.5 px. The first row can lie just above top, giving a
            // negative edge, which mix clamps to 0 so that the pixel stays unchanged.
            float edge = std::min(1.f, (y - top) / 1.5f);
            float shade = float(y - top) / (base + amp);
            Color cc = mix(col.lighter(0.15f), col.darker(0.6f), shade);
            Color prev = c.get(x, y);
            c.set(x, y, mix(prev, cc, edge));
        }
    }
    (void)p;
}

}  // namespace

Canvas backgroundLayer(int set, int layer, int width, int height) {
    Canvas c(width, height);
    c.setWrapX(true);
    Palette p = paletteFor(set);
    // Derived from set and layer alone, so a layer comes out the same on each run: set 2, layer 3
    // gives 2051.
    uint32_t seed = uint32_t(set * 1000 + layer * 17);
    float k = height / 750.f;  // sizes are drawn for the 750-px battle height
    switch (layer) {
        case 1:
            sky(c, p, seed);
            break;
        case 2:
            planets(c, p, seed);
            // The shifted seed keeps the rocks from replaying the planets' random sequence.
            asteroids(c, p, seed + 1, 30, 3 * k, 8 * k, 0.55f);
            break;
        case 3:
            asteroids(c, p, seed, 16, 14 * k, 34 * k, 0.9f);
            break;
        default:
            ridge(c, p, seed, 26 * k, 70 * k, p.rock.darker(0.3f));
            asteroids(c, p, seed + 5, 5, 30 * k, 55 * k, 1);
            break;
    }
    return c;
}

Canvas menuBackground(int w, int h, uint32_t seed) {
    Canvas c(w, h);
    c.setWrapX(true);
    // Maps the seed to sets 1 to 3; seed 7 gives 7 % 3 + 1 = 2.
    Palette p = paletteFor(int(seed % 3) + 1);
    sky(c, p, seed);
    planets(c, p, seed + 3);
    return c;
}

}  // namespace artgen
