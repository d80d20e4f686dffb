/*
 * Paints the interface parts: buttons, panels, ribbons, bars and small icons. Each picture
 * function makes a canvas of the asked size, or of the size its text needs, layers shapes from
 * back to front and returns it. Light and dark shades mostly come from one base colour through
 * lighter and darker, so a single colour restyles a whole part. Labels go through the TextRenderer
 * passed in, whose font cache is shared by all these calls.
 */
#include <cmath>

#include "Art.h"

namespace artgen {

namespace {
Color buttonBase(ButtonColor c) {
    switch (c) {
        case ButtonColor::Green: return Color::rgb(60, 185, 70);
        case ButtonColor::Blue: return Color::rgb(45, 130, 235);
        case ButtonColor::Red: return Color::rgb(220, 60, 50);
        case ButtonColor::Orange: return Color::rgb(245, 150, 30);
        case ButtonColor::Purple: return Color::rgb(150, 80, 220);
        case ButtonColor::Grey: return Color::rgb(130, 135, 150);
    }
    // Reached only by a value that is none of the cases above.
    return Color::rgb(130, 130, 130);
}
const Color kInk = Color::rgb(20, 22, 40);
}  // namespace

// At height 72 the face spans y 1 to 67 and the darker lip beneath reaches 71, which leaves a 4 px
// edge showing. An empty label gives a blank button.
Canvas button(TextRenderer& text, int w, int h, ButtonColor color, const std::string& label, int textSize) {
    Canvas c(w, h);
    Color base = buttonBase(color);
    float r = h * 0.3f;
    c.roundRect(1, 3, w - 2.f, h - 4.f, r, Paint::solid(base.darker(0.55f)));  // bottom lip
    c.roundRect(1, 1, w - 2.f, h - 6.f, r, Paint::vertical(base.lighter(0.35f), 1, base.darker(0.15f), h - 6.f));
    c.roundRect(6, 4, w - 12.f, (h - 6) * 0.42f, r * 0.7f, Paint::solid(Color{1, 1, 1, 0.22f}));
    c.strokeRoundRect(1, 1, w - 2.f, h - 4.f, r, 2, Paint::solid(kInk));
    if (!label.empty()) {
        TextStyle st;
        // With textSize 0 or less the size follows the height: 72 gives size 30 and an outline of
        // 2.5.
        st.size = textSize > 0 ? textSize : int(h * 0.42f);
        st.outline = std::max(1.5f, st.size / 12.f);
        st.outlineColor = base.darker(0.7f);
        st.shadow = 1;
        // (h - 6) / 2 + 1 is the middle of the face, 34 at height 72, and not of the canvas. Long
        // labels are shrunk to leave 8 px on each side.
        text.drawCentered(c, label, w / 2.f, (h - 6) / 2.f + 1, st, w - 16.f);
    }
    return c;
}

Canvas roundIconButton(int size, ButtonColor color, const std::string& symbol, TextRenderer& text) {
    Canvas c(size, size);
    Color base = buttonBase(color);
    float r = size / 2.f - 2;
    c.circle(size / 2.f, size / 2.f + 1.5f, r, Paint::solid(base.darker(0.55f)));
    c.circle(size / 2.f, size / 2.f - 0.5f, r - 1, Paint::vertical(base.lighter(0.35f), 2, base.darker(0.2f), float(size)));
    c.ring(size / 2.f, size / 2.f, r, 2, Paint::solid(kInk));
    TextStyle st;
    st.size = int(size * 0.55f);
    st.outline = 1.5f;
    st.outlineColor = base.darker(0.7f);
    st.shadow = 1;
    // No width limit is passed, so the symbol keeps its size however wide it is; this suits one or
    // two characters.
    text.drawCentered(c, symbol, size / 2.f, size / 2.f - 1, st);
    return c;
}

Canvas panel(int w, int h, const Color& accent) {
    Canvas c(w, h);
    float r = 22;
    c.roundRect(4, 6, w - 8.f, h - 8.f, r, Paint::solid(Color{0, 0, 0, 0.45f}));  // shadow
    c.roundRect(0, 0, w - 4.f, h - 6.f, r, Paint::vertical(accent.lighter(0.3f), 0, accent.darker(0.45f), h * 0.3f));
    // Leaves a 10 px rim on all four sides of the outer face, which itself stops 4 px short of the
    // canvas on the right and 6 px short at the bottom to let the shadow show.
    c.roundRect(10, 10, w - 24.f, h - 26.f, r * 0.7f,
                Paint::vertical(Color::rgb(36, 44, 78), 10, Color::rgb(18, 22, 44), float(h)));
    c.strokeRoundRect(10, 10, w - 24.f, h - 26.f, r * 0.7f, 2, Paint::solid(accent.lighter(0.5f).withAlpha(0.8f)));
    c.strokeRoundRect(0, 0, w - 4.f, h - 6.f, r, 3, Paint::solid(kInk));
    // Corner rivets.
    for (float x : {18.f, w - 22.f})
        for (float y : {18.f, h - 24.f}) c.circle(x, y, 4, Paint::solid(accent.lighter(0.6f)));
    return c;
}

Canvas titleBanner(TextRenderer& text, int w, int h, const std::string& label, const Color& color) {
    Canvas c(w, h);
    // Ten points, clockwise from the upper left. Those at 0.05 w and 0.95 w cut a notch into each
    // end, and the label's limit of 0.8 w keeps it between them.
    std::vector<Pt> ribbon = {{0, h * 0.2f}, {w * 0.1f, 0}, {w * 0.9f, 0}, {float(w), h * 0.2f},
                              {w * 0.95f, h * 0.55f}, {float(w), h * 0.9f}, {w * 0.9f, float(h)},
                              {w * 0.1f, float(h)}, {0, h * 0.9f}, {w * 0.05f, h * 0.55f}};
    c.polygon(ribbon, Paint::vertical(color.lighter(0.35f), 0, color.darker(0.4f), float(h)));
    c.strokePolygon(ribbon, 2.5f, Paint::solid(kInk));
    if (!label.empty()) {
        TextStyle st;
        st.size = int(h * 0.5f);
        st.outline = 2;
        st.outlineColor = color.darker(0.75f);
        text.drawCentered(c, label, w / 2.f, h / 2.f, st, w * 0.8f);
    }
    return c;
}

// The canvas is as large as the text needs, so callers that centre it must use its width. Outline
// and shadow grow with size but stay at 2 or more: size 110 gives 11 and about 7.9, size 20 gives
// 2 and 2.
Canvas wordArt(TextRenderer& text, const std::string& label, int size, const Color& top, const Color& bottom) {
    TextStyle st;
    st.size = size;
    st.top = top;
    st.bottom = bottom;
    st.outline = std::max(2.f, size / 10.f);
    st.outlineColor = bottom.darker(0.8f);
    st.shadow = std::max(2.f, size / 14.f);
    return text.render(label, st);
}

Canvas bar(int w, int h, const Color& fill, bool background) {
    Canvas c(w, h);
    float r = h / 2.f;
    // `fill` is ignored here, so callers pass an empty Color for backgrounds.
    if (background) {
        c.roundRect(0, 0, float(w), float(h), r, Paint::solid(Color::rgb(15, 15, 30, 0.85f)));
        c.strokeRoundRect(1, 1, w - 2.f, h - 2.f, r, 2, Paint::solid(Color::rgb(200, 200, 220, 0.6f)));
    } else {
        c.roundRect(0, 0, float(w), float(h), r, Paint::vertical(fill.lighter(0.4f), 0, fill.darker(0.3f), float(h)));
        c.roundRect(r * 0.6f, 2, w - r * 1.2f, h * 0.3f, h * 0.15f, Paint::solid(Color{1, 1, 1, 0.35f}));
    }
    return c;
}

Canvas redDot(int size) {
    Canvas c(size, size);
    float r = size / 2.f;
    c.circle(r, r, r - 1, Paint::radial(Color::rgb(255, 120, 100), {r * 0.7f, r * 0.7f}, Color::rgb(200, 20, 20), r));
    c.ring(r, r, r - 1.5f, 1.5f, Paint::solid(Color{1, 1, 1, 1}));
    return c;
}

Canvas lockIcon(int size) {
    Canvas c(size, size);
    float s = size / 64.f;
    // Coordinates are for a 64 px icon and s scales them. Taking the max with y - 28 s keeps only
    // the part of the circle above that line, which forms the shackle. The flat cut lies under the
    // body, which starts at 26 s and must be painted afterwards.
    c.strokeSdf(16 * s, 6 * s, 48 * s, 34 * s,
                [s](float x, float y) { return std::max(sdCircle(x, y, 32 * s, 26 * s, 13 * s), y - 28 * s); }, 6 * s,
                Paint::solid(Color::rgb(200, 200, 210)));
    c.roundRect(12 * s, 26 * s, 40 * s, 32 * s, 6 * s, Paint::vertical(Color::rgb(255, 210, 80), 26 * s, Color::rgb(190, 120, 20), 58 * s));
    c.strokeRoundRect(12 * s, 26 * s, 40 * s, 32 * s, 6 * s, 2, Paint::solid(kInk));
    c.circle(32 * s, 40 * s, 5 * s, Paint::solid(kInk));
    c.rect(30 * s, 40 * s, 4 * s, 10 * s, Paint::solid(kInk));
    return c;
}

Canvas starIcon(int size, bool lit) {
    Canvas c(size, size);
    float r = size / 2.f;
    Color col = lit ? Color::rgb(255, 215, 50) : Color::rgb(90, 90, 110);
    if (lit) c.glow(r, r, r, col, 0.4f);
    c.star(r, r + 1, r * 0.92f, r * 0.42f, 5, 0, Paint::vertical(col.lighter(0.5f), 0, col.darker(0.3f), float(size)));
    c.outline(1.5f, kInk);
    return c;
}

Canvas arrowIcon(int size, bool left) {
    Canvas c(size, size);
    float s = float(size);
    std::vector<Pt> pts = {{s * 0.7f, s * 0.1f}, {s * 0.25f, s * 0.5f}, {s * 0.7f, s * 0.9f}, {s * 0.7f, s * 0.65f},
                           {s * 0.5f, s * 0.5f}, {s * 0.7f, s * 0.35f}};
    // The points describe the left arrow. Mirroring x moves the tip from 0.25 to 0.75 of the
    // width.
    if (!left)
        for (Pt& p : pts) p.x = s - p.x;
    c.polygon(pts, Paint::vertical(Color::rgb(255, 230, 120), 0, Color::rgb(230, 140, 20), s));
    c.strokePolygon(pts, 2, Paint::solid(kInk));
    return c;
}

}  // namespace artgen
