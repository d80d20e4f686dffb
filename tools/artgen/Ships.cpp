/*
 * Draws side-view ships, monsters, drones and halo rings from fixed coordinates and colours. Each
 * public function takes a model number or a boss flag, makes a canvas, paints it back to front and
 * returns it; nothing is kept between calls. monsterShip first turns its number into a size, a
 * shape and two colours, then hands canvas and look to one shape function. Hero ships and drones
 * point right, while monsters are drawn pointing left, so a caller that wants them facing right
 * must mirror the result. Later shapes cover earlier ones, so the order of the drawing calls is
 * part of the picture.
 */
#include <cmath>
#include <vector>

#include "Art.h"

namespace artgen {

namespace {

const Color kOutline = Color::rgb(18, 16, 30);

// Reflects each point across the line y = axis: with axis 55, y 10 becomes 100. Point order is
// kept, so the outline runs the opposite way round. Shapes are written once for the upper half and
// passed through here for the lower one, which keeps both halves equal when a point changes.
std::vector<Pt> mirrorY(const std::vector<Pt>& pts, float axis) {
    std::vector<Pt> out;
    for (const Pt& p : pts) out.push_back({p.x, 2 * axis - p.y});
    return out;
}

// (x, y) is the engine mouth and the flame trails to its left. With x 30 and len 40 the outer
// ellipse is centred at 20 with radius 24, so it reaches from -4 to 44, and its colour fades from
// full at 30 to transparent at -2. heroShip draws it first, so nozzle and fuselage cover the
// right-hand end.
void flame(Canvas& c, float x, float y, float len, float thick, const Color& core) {
    c.glow(x, y, len * 0.9f, Color::rgb(255, 140, 40), 0.8f);
    c.ellipse(x - len * 0.25f, y, len * 0.6f, thick, Paint::linear(core.withAlpha(0), {x - len * 0.8f, y},
                                                                  core, {x, y}));
    c.ellipse(x - len * 0.1f, y, len * 0.35f, thick * 0.5f, Paint::solid(Color::rgb(255, 255, 230)));
}

}  // namespace

// Hero 5 has no case of its own: every number outside 1 to 4 gives gold. Portraits, name art and
// drones take their tint from here too, so a change shows up in all of them.
Color heroColor(int hero) {
    switch (hero) {
        case 1: return Color::rgb(220, 60, 50);    // crimson
        case 2: return Color::rgb(50, 120, 230);   // azure
        case 3: return Color::rgb(60, 190, 90);    // emerald
        case 4: return Color::rgb(150, 80, 220);   // violet
        default: return Color::rgb(245, 170, 30);  // phoenix gold
    }
}

// Heroes share one 180 by 110 layout and differ in hull colour, accent and wing sweep. Callers
// scale the result to fixed sizes, such as 396 by 242 (2.2 times), so another canvas size here
// would distort those pictures.
Canvas heroShip(int hero) {
    const int W = 180, H = 110;
    const float cy = H / 2.f;
    Canvas c(W, H);
    Color hull = heroColor(hero);
    Color accent = hero == 5 ? Color::rgb(230, 50, 30) : Color::rgb(240, 240, 250);
    // Shifts the wing tips by 6 px per hero around hero 3: hero 1 gets -12, which puts the rear
    // tip at x 26, and hero 5 gets +12 and x 50. The roots at 62 and 112 stay put, so the wings
    // only lean.
    float sweep = 6.f * (hero - 3);

    flame(c, 30, cy, 40, 9, Color::rgb(255, 170, 60));

    // Rear wings, above and below (y mirrored).
    std::vector<Pt> wing = {{62, cy - 6}, {38 + sweep, 10}, {62 + sweep, 8}, {112, cy - 8}};
    // The gradient isn't mirrored along with the points: it still runs from y 8 to cy, while the
    // lower wing's points lie between 61 and 102, beyond its end.
    for (const auto& w : {wing, mirrorY(wing, cy)}) {
        c.polygon(w, Paint::vertical(hull.lighter(0.25f), 8, hull.darker(0.45f), cy));
        c.strokePolygon(w, 2, Paint::solid(kOutline));
    }
    // Wing tip stripes.
    c.line(44 + sweep, 13, 64 + sweep, 12, 3, Paint::solid(accent));
    // H - 13 and H - 12 mirror the 13 and 12 of the upper stripe because cy is half of H.
    c.line(44 + sweep, H - 13, 64 + sweep, H - 12, 3, Paint::solid(accent));

    // Engine nozzle.
    c.roundRect(24, cy - 9, 18, 18, 4, Paint::vertical(Color::rgb(120, 120, 130), cy - 9, Color::rgb(40, 40, 50), cy + 9));
    // Nose cannons, half hidden by the fuselage.
    for (float y : {cy - 13, cy + 8}) {
        // y is the top edge, so 42 with height 5 covers 42 to 47 and 63 covers 63 to 68, equally
        // far from cy at 55. The fuselage must be painted afterwards, as it hides the rear ends.
        c.roundRect(128, y, 40, 5, 2, Paint::solid(Color::rgb(80, 80, 95)));
        c.strokeRoundRect(128, y, 40, 5, 2, 1.2f, Paint::solid(kOutline));
    }
    // Fuselage.
    std::vector<Pt> body = {{34, cy - 13}, {118, cy - 16}, {150, cy - 9}, {176, cy}, {150, cy + 9},
                            {118, cy + 16}, {34, cy + 13}};
    c.polygon(body, Paint::vertical(hull.lighter(0.45f), cy - 16, hull.darker(0.5f), cy + 16));
    c.line(44, cy + 3, 158, cy + 3, 3, Paint::solid(accent.withAlpha(0.9f)));
    c.line(50, cy - 8, 110, cy - 10, 1.5f, Paint::solid(hull.lighter(0.7f).withAlpha(0.8f)));
    c.strokePolygon(body, 2.2f, Paint::solid(kOutline));
    // Canopy.
    c.ellipse(122, cy - 5, 24, 8, Paint::vertical(Color::rgb(170, 240, 255), cy - 13, Color::rgb(20, 60, 130), cy + 3));
    c.ellipse(116, cy - 8, 10, 2.5f, Paint::solid(Color::rgb(255, 255, 255, 0.75f)));
    // Box and ellipse repeat the numbers of the canopy fill. Centre (122, cy - 5) with radii 24
    // and 8 spans x 98 to 146 and y cy - 13 to cy + 3, and the box adds 2 px at the sides and 1 px
    // above and below for the line. Change them together, or the outline is cut or drifts off the
    // glass.
    c.strokeSdf(96, cy - 14, 148, cy + 4, [cy](float x, float y) { return sdEllipse(x, y, 122, cy - 5, 24, 8); },
                1.8f, Paint::solid(kOutline));
    // Hero number on the hull (small roundel).
    c.circle(78, cy + 1, 7, Paint::solid(accent));
    c.circle(78, cy + 1, 4, Paint::solid(hull.darker(0.2f)));
    return c;
}

namespace {

// All that a shape function knows about a model. w and h are the canvas size in pixels, from which
// the shapes derive many coordinates, and kind picks the function in monsterShip. The eye colour
// also tints lights and stripes, and the glow of the mine and the colossus.
struct MonsterLook {
    int w, h;
    int kind;  // 0 saucer, 1 dart, 2 gunship, 3 mine, 4 boss warship, 5 boss colossus
    Color body;
    Color eye;
};

// Models of one kind share a size and differ only in colours: 11, 17 and 21 are all 120 by 90
// saucers. Model 22, the last one ships() asks for, has no case and takes the default dart, as any
// unlisted number does.
MonsterLook lookFor(int model) {
    switch (model) {
        case 11: return {120, 90, 0, Color::rgb(110, 190, 70), Color::rgb(255, 60, 40)};
        case 12: return {130, 100, 1, Color::rgb(200, 90, 200), Color::rgb(255, 230, 60)};
        case 13: return {200, 150, 2, Color::rgb(200, 110, 40), Color::rgb(255, 50, 50)};
        case 14: return {90, 90, 3, Color::rgb(150, 150, 160), Color::rgb(255, 40, 40)};
        case 15: return {420, 320, 4, Color::rgb(140, 40, 50), Color::rgb(255, 200, 40)};
        case 16: return {440, 330, 5, Color::rgb(40, 110, 120), Color::rgb(120, 255, 200)};
        case 17: return {120, 90, 0, Color::rgb(70, 160, 210), Color::rgb(255, 120, 20)};
        case 18: return {130, 100, 1, Color::rgb(230, 200, 60), Color::rgb(255, 40, 80)};
        case 19: return {200, 150, 2, Color::rgb(90, 100, 200), Color::rgb(80, 255, 120)};
        case 20: return {90, 90, 3, Color::rgb(200, 70, 60), Color::rgb(255, 255, 120)};
        case 21: return {120, 90, 0, Color::rgb(220, 110, 150), Color::rgb(80, 220, 255)};
        default: return {130, 100, 1, Color::rgb(110, 200, 170), Color::rgb(255, 90, 30)};
    }
}

// Positions and radii are fractions of r, so one routine serves from 7 px on the dart to 30 px on
// the colossus. The glow reaches 2.4 r and would be hidden by a hull painted later, so the shapes
// call this last.
void eye(Canvas& c, float x, float y, float r, const Color& col) {
    c.glow(x, y, r * 2.4f, col, 0.7f);
    c.circle(x, y, r, Paint::radial(col.lighter(0.6f), {x - r * 0.3f, y - r * 0.3f}, col.darker(0.3f), r));
    c.circle(x - r * 0.3f, y - r * 0.35f, r * 0.28f, Paint::solid(Color{1, 1, 1, 0.8f}));
    c.ring(x, y, r, 1.6f, Paint::solid(kOutline));
}

// Two ellipses, each filled and then stroked through sdEllipse with the same centre and radii;
// each pair must change together. The dome comes second and so covers the middle of the rim.
void saucer(Canvas& c, const MonsterLook& m) {
    float cx = m.w / 2.f, cy = m.h / 2.f;
    // Rear exhaust (they fly left, so engines are on the right).
    c.glow(m.w - 12.f, cy, 22, Color::rgb(255, 120, 60), 0.6f);
    c.ellipse(cx, cy + 6, m.w * 0.46f, m.h * 0.22f, Paint::vertical(m.body.lighter(0.3f), cy - 10, m.body.darker(0.55f), cy + 26));
    c.strokeSdf(0, 0, float(m.w), float(m.h), [&](float x, float y) { return sdEllipse(x, y, cx, cy + 6, m.w * 0.46f, m.h * 0.22f); },
                2, Paint::solid(kOutline));
    c.ellipse(cx + 4, cy - 6, m.w * 0.24f, m.h * 0.22f, Paint::vertical(m.body.lighter(0.5f), cy - 26, m.body.darker(0.2f), cy + 4));
    c.strokeSdf(0, 0, float(m.w), float(m.h), [&](float x, float y) { return sdEllipse(x, y, cx + 4, cy - 6, m.w * 0.24f, m.h * 0.22f); },
                2, Paint::solid(kOutline));
    // Five lights from cx - 40 to cx + 40, which is x 20 to 100 at width 120. The spacing is fixed
    // and doesn't follow w.
    for (int i = 0; i < 5; ++i) c.circle(cx - 40 + i * 20.f, cy + 10, 3.5f, Paint::solid(m.eye.lighter(0.4f)));
    eye(c, cx - 8, cy - 6, m.h * 0.1f, m.eye);
}

// Most lengths are fractions of W, while heights are pixels from cy, so a wider canvas stretches
// the ship without thickening it. The body comes after the fins and hides their roots.
void dart(Canvas& c, const MonsterLook& m) {
    float cy = m.h / 2.f, W = float(m.w);
    c.glow(W - 14, cy, 26, Color::rgb(255, 110, 200), 0.6f);
    std::vector<Pt> fin = {{W * 0.45f, cy - 8}, {W * 0.85f, 6}, {W * 0.98f, 10}, {W * 0.8f, cy - 4}};
    for (const auto& f : {fin, mirrorY(fin, cy)}) {
        c.polygon(f, Paint::vertical(m.body.lighter(0.2f), 6, m.body.darker(0.5f), cy));
        c.strokePolygon(f, 2, Paint::solid(kOutline));
    }
    std::vector<Pt> body = {{4, cy}, {W * 0.35f, cy - 16}, {W * 0.9f, cy - 12}, {W * 0.96f, cy},
                            {W * 0.9f, cy + 12}, {W * 0.35f, cy + 16}};
    c.polygon(body, Paint::vertical(m.body.lighter(0.45f), cy - 16, m.body.darker(0.5f), cy + 16));
    c.strokePolygon(body, 2.2f, Paint::solid(kOutline));
    c.line(W * 0.3f, cy + 4, W * 0.85f, cy + 4, 2.5f, Paint::solid(m.eye.withAlpha(0.8f)));
    eye(c, W * 0.3f, cy - 3, 7, m.eye);
}

// The hull ends at 0.82 W (164 of 200) and the pods at 0.97 W (194), so painting the hull over the
// pods leaves 30 px of them showing behind it.
void gunship(Canvas& c, const MonsterLook& m) {
    float W = float(m.w), H = float(m.h), cy = H / 2;
    c.glow(W - 16, cy - 22, 30, Color::rgb(255, 140, 50), 0.7f);
    c.glow(W - 16, cy + 22, 30, Color::rgb(255, 140, 50), 0.7f);
    // Engine pods.
    for (float dy : {-30.f, 30.f}) {
        c.roundRect(W * 0.55f, cy + dy - 14, W * 0.42f, 28, 12, Paint::vertical(m.body.darker(0.1f), cy + dy - 14, m.body.darker(0.6f), cy + dy + 14));
        c.strokeRoundRect(W * 0.55f, cy + dy - 14, W * 0.42f, 28, 12, 2, Paint::solid(kOutline));
    }
    // Hull.
    std::vector<Pt> hull = {{10, cy - 6}, {40, cy - 40}, {W * 0.7f, cy - 46}, {W * 0.82f, cy - 20},
                            {W * 0.82f, cy + 20}, {W * 0.7f, cy + 46}, {40, cy + 40}, {10, cy + 6}};
    c.polygon(hull, Paint::vertical(m.body.lighter(0.4f), cy - 46, m.body.darker(0.55f), cy + 46));
    c.strokePolygon(hull, 2.5f, Paint::solid(kOutline));
    // Armour plates.
    for (int i = 0; i < 3; ++i) {
        // Plates start at x 55, 85 and 115 and lean 10 px to the right. They stop 34 px from cy,
        // inside the hull, whose half height is at least 40 there.
        float x = 55 + i * 30.f;
        c.line(x, cy - 34, x + 10, cy + 34, 2, Paint::solid(m.body.darker(0.4f)));
    }
    // Guns.
    for (float dy : {-24.f, 24.f}) {
        // Drawn after the hull, so the barrels lie on its front. From x 0 to about 26 they stick
        // out past the sloping nose.
        c.roundRect(0, cy + dy - 4, 40, 8, 3, Paint::solid(Color::rgb(60, 60, 70)));
        c.strokeRoundRect(0, cy + dy - 4, 40, 8, 3, 1.5f, Paint::solid(kOutline));
    }
    eye(c, 52, cy, 12, m.eye);
}

void mine(Canvas& c, const MonsterLook& m) {
    float cx = m.w / 2.f, cy = m.h / 2.f, r = m.w * 0.3f;
    c.glow(cx, cy, m.w * 0.5f, m.eye, 0.35f);
    for (int i = 0; i < 8; ++i) {
        // Eight spikes, 45 degrees apart, drawn from the centre; the body circle then hides their
        // inner part. At size 90 the knobs sit 40.5 px out with radius 4, so they end at 44.5,
        // just within the 45 px to the edge.
        float a = float(M_PI) * 2 * i / 8;
        c.line(cx, cy, cx + std::cos(a) * m.w * 0.47f, cy + std::sin(a) * m.h * 0.47f, 6,
               Paint::solid(Color::rgb(70, 70, 80)));
        c.circle(cx + std::cos(a) * m.w * 0.45f, cy + std::sin(a) * m.h * 0.45f, 4, Paint::solid(m.body.lighter(0.3f)));
    }
    c.circle(cx, cy, r, Paint::radial(m.body.lighter(0.5f), {cx - r * 0.4f, cy - r * 0.4f}, m.body.darker(0.6f), r * 1.4f));
    c.ring(cx, cy, r, 2.2f, Paint::solid(kOutline));
    eye(c, cx, cy, r * 0.35f, m.eye);
}

// Nose, plates and turrets use pixel positions, whereas wings, tail and bridge scale with W, so a
// new size in lookFor needs both kinds checked.
void bossWarship(Canvas& c, const MonsterLook& m) {
    float W = float(m.w), H = float(m.h), cy = H / 2;
    for (float dy : {-70.f, 0.f, 70.f}) c.glow(W - 20, cy + dy, 60, Color::rgb(255, 120, 40), 0.8f);
    // Wings.
    std::vector<Pt> wing = {{W * 0.3f, cy - 40}, {W * 0.55f, 8}, {W * 0.95f, 20}, {W * 0.85f, cy - 50}};
    for (const auto& w : {wing, mirrorY(wing, cy)}) {
        c.polygon(w, Paint::vertical(m.body.lighter(0.2f), 8, m.body.darker(0.6f), cy));
        c.strokePolygon(w, 3, Paint::solid(kOutline));
    }
    // Main hull.
    std::vector<Pt> hull = {{8, cy}, {60, cy - 60}, {W * 0.62f, cy - 86}, {W * 0.94f, cy - 60},
                            {W * 0.98f, cy}, {W * 0.94f, cy + 60}, {W * 0.62f, cy + 86}, {60, cy + 60}};
    c.polygon(hull, Paint::vertical(m.body.lighter(0.45f), cy - 86, m.body.darker(0.6f), cy + 86));
    c.strokePolygon(hull, 3.5f, Paint::solid(kOutline));
    // Plates and lights.
    for (int i = 0; i < 6; ++i) {
        // Six plate lines from x 90 to 315. Each step moves both ends 2 px towards cy, so the
        // lines shrink from 140 to 120 px in height.
        float x = 90 + i * 45.f;
        c.line(x, cy - 70 + i * 2.f, x - 10, cy + 70 - i * 2.f, 3, Paint::solid(m.body.darker(0.45f)));
        c.circle(x + 10, cy - 50, 5, Paint::solid(m.eye.lighter(0.3f)));
        c.circle(x + 10, cy + 50, 5, Paint::solid(m.eye.lighter(0.3f)));
    }
    // Turrets.
    for (float dy : {-40.f, 40.f}) {
        c.roundRect(0, cy + dy - 7, 90, 14, 5, Paint::vertical(Color::rgb(110, 110, 120), cy + dy - 7, Color::rgb(40, 40, 50), cy + dy + 7));
        c.strokeRoundRect(0, cy + dy - 7, 90, 14, 5, 2, Paint::solid(kOutline));
        // Spans x 79 to 111 and covers the barrel's rear end at 90, so the barrel has to come
        // first.
        c.circle(95, cy + dy, 16, Paint::vertical(Color::rgb(150, 150, 160), cy + dy - 16, Color::rgb(50, 50, 60), cy + dy + 16));
        c.ring(95, cy + dy, 16, 2, Paint::solid(kOutline));
    }
    // Bridge with the glowing core.
    c.ellipse(W * 0.5f, cy, 70, 44, Paint::vertical(m.body.lighter(0.2f), cy - 44, m.body.darker(0.5f), cy + 44));
    c.strokeSdf(0, 0, W, H, [&](float x, float y) { return sdEllipse(x, y, W * 0.5f, cy, 70, 44); }, 3, Paint::solid(kOutline));
    eye(c, W * 0.45f, cy, 26, m.eye);
}

void bossColossus(Canvas& c, const MonsterLook& m) {
    float W = float(m.w), H = float(m.h), cx = W * 0.55f, cy = H / 2;
    // Tentacle-like arms reaching forward.
    for (int i = 0; i < 4; ++i) {
        float y0 = cy - 90 + i * 60.f;
        // Each arm starts halfway between its own row and cy: rows 75, 135, 195 and 255 start at
        // 120, 150, 180 and 210, so the arms fan out from the body. The shell, painted later,
        // hides these roots.
        float prevX = cx, prevY = y0 * 0.5f + cy * 0.5f;
        for (int s = 1; s <= 8; ++s) {
            float x = cx - s * 34.f;
            // Adding i to the phase gives each arm a different wave.
            float y = y0 + std::sin(s * 0.9f + i) * 18;
            // From s = 1 to 8 the width falls from 20 to 6 and the lightening from 0.22 to 0.01. A
            // ninth segment would make the lightening negative.
            c.line(prevX, prevY, x, y, 22 - s * 2.f, Paint::solid(m.body.lighter(0.25f - s * 0.03f)));
            prevX = x;
            prevY = y;
        }
        c.circle(prevX, prevY, 8, Paint::solid(m.eye));
    }
    c.glow(W - 30, cy, 90, m.eye, 0.5f);
    // Shell.
    c.ellipse(cx, cy, W * 0.4f, H * 0.42f, Paint::radial(m.body.lighter(0.5f), {cx - 60, cy - 70}, m.body.darker(0.65f), W * 0.45f));
    c.strokeSdf(0, 0, W, H, [&](float x, float y) { return sdEllipse(x, y, cx, cy, W * 0.4f, H * 0.42f); }, 3.5f, Paint::solid(kOutline));
    // Shell ridges.
    for (int i = 1; i <= 4; ++i) {
        // The ridges scale the shell by 0.83, 0.66, 0.49 and 0.32, each centred 8 px further right
        // than the one before. The lambda holds i, rx and ry by reference, so it must not outlive
        // this pass of the loop.
        float rx = W * 0.4f * (1 - i * 0.17f), ry = H * 0.42f * (1 - i * 0.17f);
        c.strokeSdf(0, 0, W, H, [&](float x, float y) { return sdEllipse(x, y, cx + i * 8.f, cy, rx, ry); }, 2.5f,
                    Paint::solid(m.body.darker(0.5f).withAlpha(0.7f)));
    }
    // Spikes on the back.
    for (int i = 0; i < 7; ++i) {
        // Seven spikes from -1.2 to 1.2 radians, spread about the right-hand side. Their bases lie
        // at 0.38 W and 0.40 H, just inside the shell edge at 0.40 W and 0.42 H, so no gap shows.
        float a = -1.2f + i * 0.4f;
        float bx = cx + std::cos(a) * W * 0.38f, by = cy + std::sin(a) * H * 0.4f;
        float tx = cx + std::cos(a) * W * 0.5f, ty = cy + std::sin(a) * H * 0.52f;
        c.polygon({{bx - 10, by - 6}, {tx, ty}, {bx + 6, by + 10}}, Paint::solid(m.body.lighter(0.3f)));
    }
    eye(c, cx - 70, cy - 30, 20, m.eye);
    eye(c, cx - 70, cy + 30, 20, m.eye);
    eye(c, cx - 20, cy, 30, m.eye);
}

}  // namespace

// The look is fetched first because the canvas size depends on it. ships() mirrors the result for
// the model pictures, while the boss heads and map pictures use it unmirrored.
Canvas monsterShip(int model) {
    MonsterLook m = lookFor(model);
    Canvas c(m.w, m.h);
    switch (m.kind) {
        case 0: saucer(c, m); break;
        case 1: dart(c, m); break;
        case 2: gunship(c, m); break;
        case 3: mine(c, m); break;
        case 4: bossWarship(c, m); break;
        default: bossColossus(c, m); break;
    }
    return c;
}

Canvas artifactDrone(int model) {
    const int W = 90, H = 70;
    Canvas c(W, H);
    // Models 51 to 55 take the colours of heroes 1 to 5: 54 gives k = 4, violet. A number outside
    // that range gets 5, gold.
    int k = model - 50;
    Color col = heroColor(k < 1 || k > 5 ? 5 : k);
    float cx = 46, cy = 35;
    c.glow(cx, cy, 34, col.lighter(0.3f), 0.6f);
    c.glow(14, cy, 16, Color::rgb(120, 220, 255), 0.7f);
    // Side blades.
    std::vector<Pt> blade = {{40, 30}, {20, 6}, {34, 6}, {58, 28}};
    for (const auto& b : {blade, mirrorY(blade, cy)}) {
        c.polygon(b, Paint::vertical(col.lighter(0.4f), 6, col.darker(0.4f), 30));
        c.strokePolygon(b, 1.6f, Paint::solid(kOutline));
    }
    // Crystal core (a diamond pointing right).
    std::vector<Pt> core = {{22, cy}, {46, cy - 16}, {84, cy}, {46, cy + 16}};
    c.polygon(core, Paint::linear(col.lighter(0.7f), {30, cy - 16}, col.darker(0.3f), {70, cy + 16}));
    c.strokePolygon(core, 1.8f, Paint::solid(kOutline));
    c.polygon({{34, cy}, {46, cy - 9}, {60, cy}}, Paint::solid(Color{1, 1, 1, 0.55f}));
    return c;
}

// All radii derive from r, half the canvas, so the boss halo has the same layout at twice the
// size. The twelve ticks run from 0.72 r to 0.9 r, 187 to 234 px for the boss, and so cross the
// ring at 0.8 r.
Canvas halo(bool boss) {
    int size = boss ? 520 : 260;
    Canvas c(size, size);
    float r = size / 2.f;
    Color col = boss ? Color::rgb(255, 60, 40) : Color::rgb(255, 200, 60);
    c.glow(r, r, r, col, 0.55f);
    c.ring(r, r, r * 0.8f, boss ? 6.f : 4.f, Paint::solid(col.withAlpha(0.6f)));
    for (int i = 0; i < 12; ++i) {
        float a = float(M_PI) * 2 * i / 12;
        c.line(r + std::cos(a) * r * 0.72f, r + std::sin(a) * r * 0.72f, r + std::cos(a) * r * 0.9f,
               r + std::sin(a) * r * 0.9f, 4, Paint::solid(col.withAlpha(0.7f)));
    }
    return c;
}

}  // namespace artgen
