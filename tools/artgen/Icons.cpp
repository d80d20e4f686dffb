/*
 * Draws the item, currency, skill and portrait pictures. Nearly every measure is a fraction of the
 * requested size, so one recipe serves several resolutions; a few corner radii and line widths
 * stay in pixels. Shapes are painted back to front, with overlaps that hide the joints between
 * parts, and most icons end with a dark contour. That contour is either an outline around the
 * whole silhouette or a stroke along one chosen shape. Captions and numbers are drawn after it.
 */
#include <cmath>
#include <string>

#include "Art.h"

namespace artgen {

namespace {
// The shared dark contour colour, which also serves for eyes and cracks.
const Color kInk = Color::rgb(20, 22, 40);
const Color kWhite{1, 1, 1, 1};
}  // namespace

Canvas coinIcon(int size) {
    Canvas c(size, size);
    float r = size / 2.f;
    // This darker disc is shifted down and slightly larger, so it shows as the coin's thickness
    // below the gold face. At size 64 the face ends at y = 60.8 and the disc at 64, while at the
    // top the face covers it.
    c.circle(r, r + size * 0.04f, r * 0.92f, Paint::solid(Color::rgb(170, 100, 10)));
    c.circle(r, r, r * 0.9f, Paint::radial(Color::rgb(255, 240, 140), {r * 0.7f, r * 0.6f}, Color::rgb(230, 150, 20), r));
    c.ring(r, r, r * 0.68f, size * 0.05f, Paint::solid(Color::rgb(200, 120, 10)));
    c.star(r, r, r * 0.42f, r * 0.18f, 5, 0, Paint::solid(Color::rgb(255, 250, 200)));
    c.outline(1.2f, kInk);
    return c;
}

Canvas gemIcon(int size, const Color& col) {
    Canvas c(size, size);
    float s = float(size);
    // Kept in a variable because the closing stroke has to follow the same points as the fill.
    std::vector<Pt> outer = {{s * 0.2f, s * 0.3f}, {s * 0.35f, s * 0.12f}, {s * 0.65f, s * 0.12f},
                             {s * 0.8f, s * 0.3f}, {s * 0.5f, s * 0.9f}};
    c.polygon(outer, Paint::linear(col.lighter(0.5f), {s * 0.3f, s * 0.1f}, col.darker(0.4f), {s * 0.7f, s * 0.9f}));
    // Everything below the girdle at 0.3 is darkened, which leaves the crown above it bright. The
    // narrower triangle that follows then lightens the middle facet again.
    c.polygon({{s * 0.2f, s * 0.3f}, {s * 0.8f, s * 0.3f}, {s * 0.5f, s * 0.9f}}, Paint::solid(col.darker(0.15f).withAlpha(0.7f)));
    c.polygon({{s * 0.35f, s * 0.3f}, {s * 0.65f, s * 0.3f}, {s * 0.5f, s * 0.85f}}, Paint::solid(col.lighter(0.2f).withAlpha(0.8f)));
    c.polygon({{s * 0.36f, s * 0.15f}, {s * 0.5f, s * 0.15f}, {s * 0.42f, s * 0.28f}}, Paint::solid(kWhite.withAlpha(0.8f)));
    c.strokePolygon(outer, 1.8f, Paint::solid(kInk));
    return c;
}

Canvas epStoneIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    Color col = Color::rgb(60, 220, 230);
    c.glow(s / 2, s / 2, s / 2, col, 0.5f);
    std::vector<Pt> hex;
    for (int i = 0; i < 6; ++i) {
        // Starting at 30 degrees puts corners at 90 and 270, so the crystal stands on a point. The
        // vertical radius is larger than the horizontal one, which stretches it upright.
        float a = float(M_PI) / 3 * i + float(M_PI) / 6;
        hex.push_back({s / 2 + std::cos(a) * s * 0.36f, s / 2 + std::sin(a) * s * 0.42f});
    }
    c.polygon(hex, Paint::linear(col.lighter(0.6f), {0, 0}, col.darker(0.5f), {s, s}));
    c.strokePolygon(hex, 1.8f, Paint::solid(kInk));
    c.polygon({{s * 0.5f, s * 0.2f}, {s * 0.62f, s * 0.5f}, {s * 0.5f, s * 0.8f}, {s * 0.38f, s * 0.5f}}, Paint::solid(kWhite.withAlpha(0.6f)));
    return c;
}

Canvas crystalBoxIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    c.roundRect(s * 0.12f, s * 0.38f, s * 0.76f, s * 0.5f, s * 0.06f, Paint::vertical(Color::rgb(120, 60, 200), s * 0.38f, Color::rgb(60, 20, 110), s * 0.88f));
    // The lid is painted after the box and reaches from 0.26 to 0.42, past the box's top edge at
    // 0.38, so no gap shows between them. The ribbon then runs from the lid's top to the box's
    // bottom at 0.88 and ties both together.
    c.roundRect(s * 0.08f, s * 0.26f, s * 0.84f, s * 0.16f, s * 0.05f, Paint::solid(Color::rgb(170, 110, 240)));
    c.rect(s * 0.44f, s * 0.26f, s * 0.12f, s * 0.62f, Paint::solid(Color::rgb(255, 210, 80)));
    c.star(s * 0.5f, s * 0.2f, s * 0.2f, s * 0.08f, 4, 0, Paint::solid(Color::rgb(255, 240, 160)));
    c.outline(1.5f, kInk);
    return c;
}

// The hero sets just the shield's colour; the shape, star and crack are the same for each.
Canvas badgePiece(int size, int hero) {
    Canvas c(size, size);
    float s = float(size);
    Color col = heroColor(hero);
    std::vector<Pt> shield = {{s * 0.5f, s * 0.06f}, {s * 0.88f, s * 0.2f}, {s * 0.82f, s * 0.6f},
                              {s * 0.5f, s * 0.94f}, {s * 0.18f, s * 0.6f}, {s * 0.12f, s * 0.2f}};
    c.polygon(shield, Paint::vertical(col.lighter(0.45f), 0, col.darker(0.45f), s));
    c.strokePolygon(shield, 2, Paint::solid(kInk));
    c.star(s * 0.5f, s * 0.46f, s * 0.22f, s * 0.1f, 5, 0, Paint::solid(Color::rgb(255, 240, 170)));
    // A crack: it is a piece.
    c.line(s * 0.62f, s * 0.1f, s * 0.55f, s * 0.3f, 2, Paint::solid(kInk));
    // Starts where the first line ends, so the two read as one jagged crack.
    c.line(s * 0.55f, s * 0.3f, s * 0.68f, s * 0.42f, 2, Paint::solid(kInk));
    return c;
}

// The tier picks the cover colour and is also the number of stars. Values other than 1 and 2 share
// the orange cover, and a tier of 0 or less draws no stars.
Canvas bookIcon(int size, int tier) {
    Canvas c(size, size);
    float s = float(size);
    Color col = tier == 1 ? Color::rgb(70, 170, 240) : tier == 2 ? Color::rgb(170, 80, 230) : Color::rgb(245, 160, 30);
    c.roundRect(s * 0.18f, s * 0.12f, s * 0.66f, s * 0.78f, s * 0.06f, Paint::vertical(col.lighter(0.3f), 0, col.darker(0.4f), s));
    c.rect(s * 0.18f, s * 0.78f, s * 0.62f, s * 0.08f, Paint::solid(Color::rgb(245, 240, 225)));
    c.rect(s * 0.26f, s * 0.12f, s * 0.06f, s * 0.7f, Paint::solid(col.darker(0.5f)));
    c.strokeRoundRect(s * 0.18f, s * 0.12f, s * 0.66f, s * 0.78f, s * 0.06f, 1.8f, Paint::solid(kInk));
    // The stars are centred on 0.56, to the right of the spine band. Tier 3 puts them at 0.40,
    // 0.56 and 0.72, tier 2 at 0.48 and 0.64; the division must stay in floating point, or the
    // pair for tier 2 would slide to the right.
    for (int i = 0; i < tier; ++i)
        c.star(s * (0.56f + (i - (tier - 1) / 2.f) * 0.16f), s * 0.42f, s * 0.09f, s * 0.04f, 5, 0, Paint::solid(Color::rgb(255, 240, 150)));
    return c;
}

Canvas energyIcon(int size, int tier) {
    Canvas c(size, size);
    float s = float(size);
    Color col = tier == 1 ? Color::rgb(90, 220, 90) : tier == 2 ? Color::rgb(60, 200, 230) : Color::rgb(250, 200, 40);
    c.roundRect(s * 0.28f, s * 0.16f, s * 0.44f, s * 0.74f, s * 0.08f, Paint::vertical(col.lighter(0.3f), 0, col.darker(0.5f), s));
    // The terminal reaches down to 0.18, over the cell's top edge at 0.16, so that the two join.
    // The closing stroke follows only the cell body.
    c.rect(s * 0.4f, s * 0.08f, s * 0.2f, s * 0.1f, Paint::solid(Color::rgb(180, 180, 190)));
    c.polygon({{s * 0.54f, s * 0.24f}, {s * 0.36f, s * 0.54f}, {s * 0.48f, s * 0.54f}, {s * 0.44f, s * 0.8f},
               {s * 0.64f, s * 0.46f}, {s * 0.52f, s * 0.46f}},
              Paint::solid(kWhite));
    c.strokeRoundRect(s * 0.28f, s * 0.16f, s * 0.44f, s * 0.74f, s * 0.08f, 1.8f, Paint::solid(kInk));
    return c;
}

Canvas phoneCardIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    // The gradient spans the whole picture while the card covers 0.24 to 0.76 of it, so just the
    // middle shades appear and the contrast stays mild.
    c.roundRect(s * 0.1f, s * 0.24f, s * 0.8f, s * 0.52f, s * 0.06f, Paint::vertical(Color::rgb(90, 200, 250), 0, Color::rgb(30, 90, 170), s));
    c.roundRect(s * 0.18f, s * 0.36f, s * 0.18f, s * 0.14f, 2, Paint::solid(Color::rgb(250, 210, 90)));
    c.strokeRoundRect(s * 0.1f, s * 0.24f, s * 0.8f, s * 0.52f, s * 0.06f, 1.8f, Paint::solid(kInk));
    return c;
}

Canvas lollipopIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    // The stick goes first and starts behind the candy, which reaches down to 0.66 and hides its
    // upper end.
    c.line(s * 0.5f, s * 0.5f, s * 0.5f, s * 0.95f, s * 0.08f, Paint::solid(Color::rgb(240, 240, 240)));
    c.circle(s * 0.5f, s * 0.36f, s * 0.3f, Paint::radial(Color::rgb(255, 180, 220), {s * 0.4f, s * 0.26f}, Color::rgb(230, 40, 120), s * 0.32f));
    // Three rings at radii 0.08, 0.16 and 0.24. The outermost ends near 0.255, inside the candy's
    // radius of 0.3.
    for (int i = 0; i < 3; ++i) c.ring(s * 0.5f, s * 0.36f, s * (0.08f + i * 0.08f), s * 0.03f, Paint::solid(kWhite.withAlpha(0.7f)));
    c.outline(1.2f, kInk);
    return c;
}

Canvas medalIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    // The ribbons end at 0.45, below the medal's top edge at 0.34, so the disc painted afterwards
    // covers their ends. Where they meet, the blue one lies over the red.
    c.polygon({{s * 0.3f, 0}, {s * 0.45f, 0}, {s * 0.55f, s * 0.45f}, {s * 0.4f, s * 0.45f}}, Paint::solid(Color::rgb(220, 50, 50)));
    c.polygon({{s * 0.55f, 0}, {s * 0.7f, 0}, {s * 0.6f, s * 0.45f}, {s * 0.45f, s * 0.45f}}, Paint::solid(Color::rgb(50, 90, 220)));
    c.circle(s * 0.5f, s * 0.64f, s * 0.3f, Paint::radial(Color::rgb(255, 240, 150), {s * 0.4f, s * 0.55f}, Color::rgb(210, 140, 20), s * 0.32f));
    c.star(s * 0.5f, s * 0.64f, s * 0.17f, s * 0.07f, 5, 0, Paint::solid(Color::rgb(255, 255, 220)));
    c.outline(1.2f, kInk);
    return c;
}

Canvas skillIcon(TextRenderer& text, int size, int skillId) {
    Canvas c(size, size);
    float s = float(size);
    // The hundreds give the hero and the last digit the kind; the tens digit is ignored. Skill 304
    // is hero 3 with the spread symbol, and heroes outside 1 to 5 get a grey tile.
    int hero = skillId / 100, kind = skillId % 10;
    Color col = hero >= 1 && hero <= 5 ? heroColor(hero) : Color::rgb(160, 160, 170);
    c.roundRect(2, 2, s - 4, s - 4, s * 0.18f, Paint::vertical(col.lighter(0.25f), 0, col.darker(0.6f), s));
    c.strokeRoundRect(2, 2, s - 4, s - 4, s * 0.18f, 3, Paint::solid(Color::rgb(255, 230, 150)));
    float cx = s / 2, cy = s / 2;
    Paint white = Paint::solid(kWhite.withAlpha(0.95f));
    switch (kind) {
        case 1:  // homing volley: three arrows
            for (int i = -1; i <= 1; ++i)
                c.polygon({{cx - s * 0.25f, cy + i * s * 0.2f - s * 0.05f}, {cx + s * 0.2f, cy + i * s * 0.2f},
                           {cx - s * 0.25f, cy + i * s * 0.2f + s * 0.05f}}, white);
            break;
        case 2:  // laser
            c.glow(cx, cy, s * 0.4f, Color::rgb(120, 220, 255), 0.8f);
            c.roundRect(s * 0.15f, cy - s * 0.07f, s * 0.7f, s * 0.14f, s * 0.07f, white);
            break;
        case 3:  // big skill: burst
            c.glow(cx, cy, s * 0.45f, Color::rgb(255, 200, 80), 0.8f);
            c.star(cx, cy, s * 0.36f, s * 0.14f, 8, 0, white);
            break;
        case 4:  // spread
            // The lines share their left end and fan out to three heights on the right.
            for (int i = -1; i <= 1; ++i) c.line(cx - s * 0.25f, cy, cx + s * 0.28f, cy + i * s * 0.25f, s * 0.07f, white);
            break;
        default:  // wave
            for (int k = 0; k < 12; ++k) {
                // Twelve short segments approximate the sine curve. Each one ends at the phase
                // where the next begins, k + 1, so the curve has no breaks; it runs from 0.15 to
                // 0.87 of the width.
                float x0 = s * 0.15f + k * s * 0.06f, x1 = x0 + s * 0.06f;
                c.line(x0, cy + std::sin(k * 0.9f) * s * 0.15f, x1, cy + std::sin((k + 1) * 0.9f) * s * 0.15f, s * 0.06f, white);
            }
            break;
    }
    TextStyle st;
    st.size = int(s * 0.2f);
    st.outline = 1.5f;
    // The kind's digit is written over the symbol near the lower right corner, which tells apart
    // the kinds that share the wave.
    text.drawCentered(c, std::to_string(kind), s * 0.8f, s * 0.8f, st);
    return c;
}

Canvas giftBoxIcon(int size, const Color& col) {
    Canvas c(size, size);
    float s = float(size);
    c.roundRect(s * 0.14f, s * 0.42f, s * 0.72f, s * 0.48f, s * 0.04f, Paint::vertical(col.lighter(0.2f), s * 0.4f, col.darker(0.45f), s));
    // The lid is wider than the box and overlaps its top from 0.42 to 0.46. Ribbon and bow must
    // follow it, or the lid would cut the ribbon in two.
    c.roundRect(s * 0.08f, s * 0.3f, s * 0.84f, s * 0.16f, s * 0.04f, Paint::solid(col.lighter(0.35f)));
    c.rect(s * 0.44f, s * 0.3f, s * 0.12f, s * 0.6f, Paint::solid(Color::rgb(255, 220, 80)));
    c.ellipse(s * 0.36f, s * 0.22f, s * 0.13f, s * 0.09f, Paint::solid(Color::rgb(255, 220, 80)));
    c.ellipse(s * 0.64f, s * 0.22f, s * 0.13f, s * 0.09f, Paint::solid(Color::rgb(255, 220, 80)));
    c.outline(1.5f, kInk);
    return c;
}

Canvas chestIcon(int size) {
    Canvas c(size, size);
    float s = float(size);
    c.glow(s / 2, s / 2, s / 2, Color::rgb(255, 220, 100), 0.5f);
    c.roundRect(s * 0.12f, s * 0.45f, s * 0.76f, s * 0.42f, s * 0.04f, Paint::vertical(Color::rgb(170, 100, 40), s * 0.45f, Color::rgb(90, 50, 20), s));
    c.roundRect(s * 0.12f, s * 0.22f, s * 0.76f, s * 0.26f, s * 0.1f, Paint::vertical(Color::rgb(200, 130, 50), s * 0.2f, Color::rgb(130, 70, 30), s * 0.48f));
    // The metal band covers the seam where the lid, ending at 0.48, overlaps the body, which
    // starts at 0.45. The lock is then placed across the band.
    c.rect(s * 0.12f, s * 0.44f, s * 0.76f, s * 0.05f, Paint::solid(Color::rgb(250, 210, 80)));
    c.roundRect(s * 0.44f, s * 0.4f, s * 0.12f, s * 0.16f, 2, Paint::solid(Color::rgb(250, 210, 80)));
    c.outline(1.5f, kInk);
    return c;
}

// The badge has a fixed size of 96x40, so its measures are plain pixels. Quality 1 to 3 selects
// the blue, purple or orange plate and the matching word.
Canvas qualityBadge(TextRenderer& text, int quality) {
    Canvas c(96, 40);
    Color col = quality == 1 ? Color::rgb(70, 170, 240) : quality == 2 ? Color::rgb(160, 80, 230) : Color::rgb(245, 160, 30);
    c.roundRect(1, 1, 94, 38, 12, Paint::vertical(col.lighter(0.3f), 0, col.darker(0.4f), 40));
    c.strokeRoundRect(1, 1, 94, 38, 12, 2, Paint::solid(kInk));
    const char* names[] = {"Rare", "Epic", "Legend"};
    TextStyle st;
    st.size = 18;
    st.outline = 1.5f;
    st.outlineColor = col.darker(0.7f);
    // Qualities 1, 2 and 3 give index 0, 1 and 2. The added 3 keeps quality 0 from going negative;
    // it reads the last name, which agrees with its orange plate.
    text.drawCentered(c, names[(quality - 1 + 3) % 3], 48, 19, st, 86);
    return c;
}

// A bust: kind 0 pilot with helmet, 1 commander with cap, 2 alien boss.
Canvas portrait(TextRenderer& text, int w, int h, const Color& col, const std::string& caption, int kind) {
    Canvas c(w, h);
    // Feature sizes are given for a 300 pixel picture and scaled by the shorter side: 150x200
    // gives s = 0.5. Heights are fractions of h instead, so in a tall picture the parts move apart
    // without being stretched.
    float cx = w / 2.f, s = std::min(w, h) / 300.f;
    c.glow(cx, h * 0.45f, w * 0.5f, col.lighter(0.3f), 0.4f);
    // Shoulders.
    c.ellipse(cx, h * 0.98f, w * 0.42f, h * 0.3f, Paint::vertical(col.lighter(0.2f), h * 0.7f, col.darker(0.6f), float(h)));
    if (kind == 2) {
        c.ellipse(cx, h * 0.45f, 95 * s, 115 * s, Paint::radial(col.lighter(0.4f), {cx - 30 * s, h * 0.35f}, col.darker(0.6f), 140 * s));
        for (float dx : {-40.f, 40.f}) {
            c.ellipse(cx + dx * s, h * 0.42f, 22 * s, 14 * s, Paint::solid(Color::rgb(255, 230, 60)));
            // The pupil is taller than wide inside a wide eye, which gives a slit look. It must
            // follow the yellow.
            c.ellipse(cx + dx * s, h * 0.42f, 6 * s, 12 * s, Paint::solid(kInk));
        }
        c.polygon({{cx - 60 * s, h * 0.3f}, {cx - 110 * s, h * 0.08f}, {cx - 40 * s, h * 0.22f}}, Paint::solid(col.darker(0.3f)));
        c.polygon({{cx + 60 * s, h * 0.3f}, {cx + 110 * s, h * 0.08f}, {cx + 40 * s, h * 0.22f}}, Paint::solid(col.darker(0.3f)));
        c.line(cx - 40 * s, h * 0.6f, cx + 40 * s, h * 0.6f, 6 * s, Paint::solid(kInk));
    } else {
        Color skin = Color::rgb(240, 200, 170);
        c.ellipse(cx, h * 0.46f, 70 * s, 86 * s, Paint::radial(skin.lighter(0.2f), {cx - 20 * s, h * 0.4f}, skin.darker(0.25f), 100 * s));
        for (float dx : {-26.f, 26.f}) c.ellipse(cx + dx * s, h * 0.45f, 8 * s, 10 * s, Paint::solid(kInk));
        c.line(cx - 18 * s, h * 0.57f, cx + 18 * s, h * 0.57f, 4 * s, Paint::solid(Color::rgb(150, 70, 60)));
        if (kind == 0) {
            // Taking the larger of the two distances keeps only the part of the circle above 0.4h,
            // so the band traces a dome and its flat lower edge. The visor drawn next lies over
            // that edge.
            c.strokeSdf(0, 0, float(w), float(h), [&](float x, float y) { return std::max(sdCircle(x, y, cx, h * 0.44f, 84 * s), y - h * 0.4f); },
                        26 * s, Paint::vertical(col.lighter(0.4f), h * 0.1f, col.darker(0.3f), h * 0.4f));
            c.roundRect(cx - 72 * s, h * 0.36f, 144 * s, 20 * s, 8 * s, Paint::solid(Color::rgb(120, 220, 255, 0.8f)));
        } else {
            // Kinds other than 0 and 2 end up here. The brim is wider than the cap and painted
            // over its lower part.
            c.roundRect(cx - 80 * s, h * 0.2f, 160 * s, 40 * s, 10 * s, Paint::solid(col.darker(0.3f)));
            c.rect(cx - 95 * s, h * 0.3f, 190 * s, 12 * s, Paint::solid(col.darker(0.5f)));
            c.star(cx, h * 0.26f, 14 * s, 6 * s, 5, 0, Paint::solid(Color::rgb(255, 220, 80)));
        }
    }
    // The contour is added before the caption, so it surrounds the figure but not the letters,
    // which use their own text style.
    c.outline(2, kInk);
    if (!caption.empty()) {
        TextStyle st;
        // The text size follows the height but does not go below 14: a height of 300 gives 27, a
        // height of 100 gives 14.
        st.size = std::max(14, int(h * 0.09f));
        text.drawCentered(c, caption, cx, h - st.size * 0.9f, st, w - 10.f);
    }
    return c;
}

Canvas heroHead(TextRenderer& text, int w, int h, int hero) {
    Canvas c(w, h);
    Color col = heroColor(hero);
    c.roundRect(2, 2, w - 4.f, h - 4.f, 18, Paint::vertical(col.lighter(0.2f), 0, col.darker(0.6f), float(h)));
    c.strokeRoundRect(2, 2, w - 4.f, h - 4.f, 18, 3, Paint::solid(Color::rgb(255, 230, 150)));
    Canvas ship = heroShip(hero);
    // The smaller ratio keeps the ship's proportions while it fits inside the margins. A 200x100
    // ship in a 120x120 tile gets min(0.5, 0.9) = 0.5 and becomes 100x50.
    float scale = std::min((w - 20.f) / ship.width(), (h - 30.f) / ship.height());
    // Nearest-neighbour scale down is enough for a thumbnail of this size.
    Canvas small(int(ship.width() * scale), int(ship.height() * scale));
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) small.set(x, y, ship.get(int(x / scale), int(y / scale)));
    // Centred, then raised by 8 pixels to leave space for the hero number in the lower right
    // corner.
    c.draw(small, (w - small.width()) / 2, (h - small.height()) / 2 - 8);
    TextStyle st;
    st.size = 18;
    text.drawCentered(c, std::to_string(hero), w - 22.f, h - 20.f, st);
    return c;
}

}  // namespace artgen
