/*
 * Paints projectiles, explosion and hit animations, pickup discs, particle dots and horizontally
 * tiling weather layers. Each function starts a new canvas, layers shapes on it from back to front
 * and returns it, so the order of the draw calls decides what covers what. A projectile name
 * selects one of the local shape helpers together with a size and a colour. The animations keep no
 * state between frames: progress comes from the frame number and the random layout from a seed, so
 * frames can be made in any order.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {

const Color kWhite{1, 1, 1, 1};

// An energy bolt along +x: glow, coloured body, white core.
Canvas bolt(int w, int h, const Color& col) {
    Canvas c(w, h);
    float cy = h / 2.f;
    c.glow(w * 0.6f, cy, h * 0.9f, col, 0.6f);
    // The radius is half the height, which gives round capsule ends. At 40x16 the body spans x 2
    // to 38 and y 2.88 to 13.12, and its colour rises from a faint tail to full strength at 70% of
    // the width.
    c.roundRect(2, cy - h * 0.32f, w - 4.f, h * 0.64f, h * 0.32f,
                Paint::linear(col.withAlpha(0.1f), {2, cy}, col, {w * 0.7f, cy}));
    c.roundRect(w * 0.3f, cy - h * 0.16f, w * 0.66f, h * 0.32f, h * 0.16f,
                Paint::linear(kWhite.withAlpha(0.2f), {w * 0.3f, cy}, kWhite, {float(w), cy}));
    return c;
}

// The disc at 0.55 of the half size is drawn over the star and hides its inner corners at 0.5, so
// just the spikes stick out. With spikes at 0 the star is skipped and a plain ball remains.
Canvas orb(int size, const Color& col, int spikes) {
    Canvas c(size, size);
    float r = size / 2.f;
    c.glow(r, r, r, col, 0.8f);
    if (spikes > 0) c.star(r, r, r * 0.95f, r * 0.5f, spikes, 0, Paint::solid(col.withAlpha(0.8f)));
    c.circle(r, r, r * 0.55f, Paint::radial(kWhite, {r - r * 0.15f, r - r * 0.15f}, col, r * 0.6f));
    return c;
}

// Flies towards +x, with the exhaust at the left. The fins are painted before the hull so that it
// covers their roots, and the nose starts at 0.78 of the width to overlap the hull's end at 0.8.
// The outline comes last because it follows the finished silhouette.
Canvas missile(int w, int h, const Color& col) {
    Canvas c(w, h);
    float cy = h / 2.f;
    c.glow(w * 0.18f, cy, h * 0.9f, Color::rgb(255, 150, 50), 0.9f);
    c.ellipse(w * 0.15f, cy, w * 0.15f, h * 0.22f, Paint::solid(Color::rgb(255, 240, 200)));
    c.polygon({{w * 0.3f, cy - h * 0.15f}, {w * 0.2f, 1}, {w * 0.4f, cy - h * 0.1f}}, Paint::solid(col.darker(0.3f)));
    c.polygon({{w * 0.3f, cy + h * 0.15f}, {w * 0.2f, h - 1.f}, {w * 0.4f, cy + h * 0.1f}}, Paint::solid(col.darker(0.3f)));
    c.roundRect(w * 0.25f, cy - h * 0.2f, w * 0.55f, h * 0.4f, h * 0.2f,
                Paint::vertical(Color::rgb(230, 230, 240), cy - h * 0.2f, Color::rgb(110, 110, 130), cy + h * 0.2f));
    c.polygon({{w * 0.78f, cy - h * 0.2f}, {w - 1.f, cy}, {w * 0.78f, cy + h * 0.2f}}, Paint::solid(col));
    c.outline(1, Color::rgb(20, 20, 30));
    return c;
}

Canvas beam(int w, int h, const Color& col) {
    Canvas c(w, h);
    float cy = h / 2.f;
    for (int y = 0; y < h; ++y) {
        // Distance of the row's centre from the middle, as a fraction of half the height. It stays
        // below 1 (for h = 40 the top row gives 19.5 / 20 = 0.975), so the fractional power below
        // never gets a negative base.
        float d = std::fabs(y + 0.5f - cy) / (h / 2.f);
        float glowA = std::pow(1 - d, 1.5f);
        // Fully white up to 0.22, then a steep ramp that reaches 0 near 0.39. At h = 40, rows 16
        // to 23 are pure core.
        float core = d < 0.22f ? 1 : std::max(0.f, 1 - (d - 0.22f) * 6);
        for (int x = 0; x < w; ++x) {
            float wobble = 0.85f + 0.15f * std::sin(x * 0.2f + y * 0.05f);
            Color out = mix(col, kWhite, core);
            c.set(x, y, out.withAlpha(std::min(1.f, glowA * wobble * 0.9f + core)));
        }
    }
    return c;
}

}  // namespace

// The comparison is exact, and an unknown name yields a small white bolt rather than an error.
Canvas projectile(const std::string& m) {
    if (m == "bullet_hero") return bolt(40, 16, Color::rgb(80, 220, 255));
    if (m == "bullet_hero_wave") return bolt(40, 16, Color::rgb(120, 255, 120));
    if (m == "missile_hero") return missile(48, 18, Color::rgb(60, 160, 255));
    if (m == "laser_hero") return beam(128, 40, Color::rgb(80, 200, 255));
    if (m == "bullet_pierce") return bolt(48, 20, Color::rgb(190, 110, 255));
    if (m == "bullet_pierce_wave") return bolt(48, 20, Color::rgb(255, 90, 220));
    if (m == "bullet_artifact") return bolt(32, 14, Color::rgb(255, 210, 80));
    if (m == "missile_artifact") return missile(40, 16, Color::rgb(255, 200, 40));
    if (m == "bullet_mob") return orb(24, Color::rgb(255, 70, 60), 0);
    if (m == "missile_mob") return missile(36, 16, Color::rgb(230, 50, 50));
    if (m == "lob_mob") return orb(28, Color::rgb(140, 255, 60), 6);
    if (m == "laser_mob") return beam(128, 30, Color::rgb(255, 60, 60));
    if (m == "bullet_boss") return orb(30, Color::rgb(255, 150, 30), 8);
    if (m == "laser_boss") return beam(128, 60, Color::rgb(200, 80, 255));
    return bolt(32, 12, kWhite);
}

// The generator restarts from the seed on each call, and the number of draws does not depend on
// the frame. Passing the same seed for a whole animation therefore keeps each fire ball and spark
// on its own angle while it grows; an extra draw would shift everything drawn after it.
Canvas explosionFrame(int size, int frame, int frames, const Color& hot, uint32_t seed) {
    Canvas c(size, size);
    // Progress from 0 on the first frame to 1 on the last: frame 3 of 8 gives 3/7, about 0.43. A
    // single frame takes 1, which avoids dividing by zero.
    float t = frames > 1 ? float(frame) / (frames - 1) : 1;
    float R = size / 2.f, cx = R, cy = R;
    Rng rng(seed);
    // Shock wave.
    c.ring(cx, cy, R * (0.25f + 0.7f * t), 3 + 8 * (1 - t), Paint::solid(hot.lighter(0.5f).withAlpha(0.7f * (1 - t))));
    // Fire balls: white when young, through the hot colour to smoke.
    float fade = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    for (int i = 0; i < 14; ++i) {
        float a = rng.uniform(0, 6.283f), dist = rng.uniform(0, 0.45f) * R * (0.4f + t);
        float r = R * rng.uniform(0.18f, 0.32f) * (0.5f + t * 0.7f);
        float bx = cx + std::cos(a) * dist, by = cy + std::sin(a) * dist;
        Color smoke = Color::rgb(70, 60, 60);
        // Both branches give exactly the hot colour at t = 0.35, so the change from white-hot to
        // smoke has no jump.
        Color body = t < 0.35f ? mix(Color::rgb(255, 250, 220), hot, t / 0.35f) : mix(hot, smoke, (t - 0.35f) / 0.65f);
        c.circle(bx, by, r, Paint::radial(body.lighter(0.3f).withAlpha(fade), {bx - r * 0.3f, by - r * 0.3f},
                                          body.darker(0.3f).withAlpha(fade * 0.85f), r));
    }
    // The strength 1 - 2t reaches zero just where the condition stops the flash, so it fades out
    // instead of vanishing.
    if (t < 0.5f) c.glow(cx, cy, R * (0.5f + t), Color::rgb(255, 240, 180), 1 - t * 2);
    // Sparks.
    for (int i = 0; i < 16; ++i) {
        // The start moves from 0.2R to 0.95R while the length shrinks from 0.15R to nothing, so
        // sparks stay inside the picture.
        float a = rng.uniform(0, 6.283f), d0 = R * (0.2f + 0.75f * t), d1 = d0 + R * 0.15f * (1 - t);
        c.line(cx + std::cos(a) * d0, cy + std::sin(a) * d0, cx + std::cos(a) * d1, cy + std::sin(a) * d1, 2.5f,
               Paint::solid(Color::rgb(255, 230, 150, 1 - t)));
    }
    return c;
}

Canvas hitEffectFrame(int kind, int frame, int frames) {
    static const Color colors[] = {Color::rgb(90, 220, 255), Color::rgb(255, 160, 50), Color::rgb(190, 100, 255),
                                   Color::rgb(255, 70, 60), Color::rgb(255, 230, 80)};
    // Kinds 1 to 5 map to entries 0 to 4. Adding 5 before the remainder keeps kind 0 from giving a
    // negative index; it takes the last colour.
    Color col = colors[(kind - 1 + 5) % 5];
    int size = kind == 5 ? 160 : 96;
    Canvas c(size, size);
    float t = frames > 1 ? float(frame) / (frames - 1) : 1, R = size / 2.f;
    c.glow(R, R, R * (0.5f + 0.5f * t), col, 1 - t);
    // The inner radius is fixed while the outer one grows, so the spikes sharpen as they turn by
    // 45 degrees over the animation. The star keeps a fifth of its opacity on the last frame, when
    // glow and ring have faded out.
    c.star(R, R, R * (0.4f + 0.55f * t), R * 0.12f, kind == 3 ? 6 : 4, 45.f * t + kind * 10,
           Paint::solid(col.lighter(0.6f).withAlpha(1 - t * 0.8f)));
    c.ring(R, R, R * (0.2f + 0.7f * t), 3 * (1 - t) + 1, Paint::solid(col.withAlpha(1 - t)));
    c.circle(R, R, R * 0.15f * (1 - t), Paint::solid(kWhite));
    return c;
}

Canvas pickup(int type) {
    const int S = 64;
    Canvas c(S, S);
    float r = 28, cx = 32, cy = 32;
    Color col;
    // The type is switched on twice: here for the disc colour, and after the disc is painted for
    // the symbol on it. A new type needs a case in both, or it gets the gold disc or the chest.
    switch (type) {
        case 1: col = Color::rgb(60, 220, 90); break;
        case 2: col = Color::rgb(255, 150, 30); break;
        case 3: col = Color::rgb(240, 60, 60); break;
        case 4: col = Color::rgb(60, 130, 255); break;
        case 5: col = Color::rgb(190, 80, 255); break;
        default: col = Color::rgb(240, 190, 50); break;
    }
    c.glow(cx, cy, 32, col, 0.6f);
    c.circle(cx, cy, r, Paint::radial(col.lighter(0.35f).withAlpha(0.95f), {cx - 8, cy - 10}, col.darker(0.45f).withAlpha(0.95f), r * 1.2f));
    c.ring(cx, cy, r, 2.5f, Paint::solid(col.lighter(0.6f)));
    Paint white = Paint::solid(kWhite);
    switch (type) {
        case 1:  // repair cross
            c.roundRect(cx - 6, cy - 16, 12, 32, 3, white);
            c.roundRect(cx - 16, cy - 6, 32, 12, 3, white);
            break;
        case 2:  // power arrow
            c.polygon({{cx, cy - 18}, {cx + 15, cy}, {cx + 6, cy}, {cx + 6, cy + 16}, {cx - 6, cy + 16}, {cx - 6, cy}, {cx - 15, cy}}, white);
            break;
        case 3:
        case 4:  // skill charge: lightning
            c.polygon({{cx + 4, cy - 20}, {cx - 12, cy + 3}, {cx - 1, cy + 3}, {cx - 5, cy + 20}, {cx + 12, cy - 4}, {cx + 1, cy - 4}}, white);
            break;
        case 5:  // big skill: star
            c.star(cx, cy, 19, 8, 5, 0, white);
            break;
        default: {  // chest
            c.roundRect(cx - 17, cy - 8, 34, 22, 3, Paint::solid(Color::rgb(140, 80, 30)));
            c.roundRect(cx - 17, cy - 16, 34, 10, 4, Paint::solid(Color::rgb(180, 110, 40)));
            c.rect(cx - 17, cy - 6, 34, 3, Paint::solid(Color::rgb(250, 210, 80)));
            c.rect(cx - 3, cy - 9, 6, 9, Paint::solid(Color::rgb(250, 210, 80)));
            break;
        }
    }
    // The gloss goes on last so that it lies over the symbol too, as if both were under glass.
    c.ellipse(cx - 8, cy - 16, 12, 5, Paint::solid(Color{1, 1, 1, 0.4f}));
    return c;
}

Canvas particleDot(int size, bool star) {
    Canvas c(size, size);
    float r = size / 2.f;
    c.glow(r, r, r, kWhite, 1);
    if (star) c.star(r, r, r, r * 0.18f, 4, 0, Paint::solid(kWhite));
    else c.circle(r, r, r * 0.3f, Paint::solid(kWhite));
    return c;
}

Canvas weatherLayer(int kind, int w, int h) {
    Canvas c(w, h);
    // Streaks and dots that cross a side edge continue at the opposite one, which keeps the seam
    // hidden when the layer repeats horizontally.
    c.setWrapX(true);
    Rng rng(uint32_t(kind * 977));
    if (kind == 1) {
        for (int i = 0; i < 500; ++i) {
            float x = rng.uniform(0, float(w)), y = rng.uniform(0, float(h)), len = rng.uniform(18, 40);
            c.line(x, y, x - len * 0.35f, y + len, 1.5f, Paint::solid(Color::rgb(190, 210, 255, rng.uniform(0.25f, 0.6f))));
        }
    } else {
        // The noise repeats after a whole number of cells, so the cell width is adjusted to fit
        // the picture. For w = 1000, 4.55 rounds to 5 cells of 200 pixels, and x / scale runs from
        // 0 to exactly 5 across the width. The minimum of 1 covers narrow pictures.
        int period = std::max(1, int(std::lround(w / 220.f)));
        float scale = float(w) / period;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float n = fbm(x / scale, y / 160.f, 77u + uint32_t(kind), 4, period);
                // Noise up to 0.45 becomes fully clear, which leaves gaps between the clouds; 0.65
                // gives an opacity of 0.18.
                c.set(x, y, Color::rgb(200, 160, 100, std::max(0.f, n - 0.45f) * 0.9f));
            }
        for (int i = 0; i < 300; ++i)
            c.circle(rng.uniform(0, float(w)), rng.uniform(0, float(h)), rng.uniform(1, 2.5f),
                     Paint::solid(Color::rgb(240, 210, 160, 0.6f)));
    }
    return c;
}

}  // namespace artgen
