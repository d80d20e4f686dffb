/*
 * Draws the level map's nine pictures and returns them with their content paths, leaving the
 * saving to the caller. The helpers work on fixed pixel sizes or on fractions of a given size, and
 * mapPictures alone decides names, sizes and accents.
 */
#include "MapArt.h"

#include "Art.h"

namespace artgen {

namespace {

const char* const kDir = "blazewingUI/MapSelect/";

Canvas cardFrame(const Color& accent) {
    Canvas c(240, 200);
    c.roundRect(2, 2, 236, 196, 18,
                Paint::vertical(accent.lighter(0.25f), 0, accent.darker(0.55f), 200));
    c.strokeRoundRect(2, 2, 236, 196, 18, 4, Paint::solid(Color::rgb(255, 225, 140)));
    // The strip under the picture where the stars sit.
    c.roundRect(20, 160, 200, 32, 12, Paint::solid(Color{0, 0, 0, 0.35f}));
    return c;
}

Canvas currentFrame() {
    Canvas c(270, 230);
    c.glow(135, 115, 135, Color::rgb(255, 230, 110), 0.6f);
    c.strokeRoundRect(8, 8, 254, 214, 22, 6, Paint::solid(Color::rgb(255, 240, 150)));
    return c;
}

Canvas shine(int size) {
    Canvas c(size, size);
    const float r = size / 2.f;
    c.glow(r, r, r, Color::rgb(255, 220, 110), 0.9f);
    c.star(r, r, r * 0.95f, r * 0.35f, 12, 0, Paint::solid(Color::rgb(255, 240, 170, 0.35f)));
    return c;
}

// Sixteen thin rays whose colour reaches zero alpha at the star's outer radius, so the tips fade
// out instead of ending in points.
Canvas light(int size) {
    Canvas c(size, size);
    const float r = size / 2.f;
    c.star(r, r, r, r * 0.12f, 16, 0,
           Paint::radial(Color::rgb(255, 250, 200, 0.9f), {r, r}, Color::rgb(255, 200, 80, 0), r));
    return c;
}

Canvas openChest(int size) {
    Canvas c(size, size);
    const float s = float(size);
    // Back to front: light, chest, coins. For 80 the chest moves down 6 pixels to make room, and
    // the 22 pixel coins land at (17, 9) and (38, 4).
    c.glow(s / 2, s / 2, s / 2, Color::rgb(255, 240, 140), 0.8f);
    Canvas chest = chestIcon(size);
    c.draw(chest, 0, int(s * 0.08f));
    // Coins spill over the rim.
    Canvas coin = coinIcon(int(s * 0.28f));
    c.draw(coin, int(s * 0.22f), int(s * 0.12f));
    c.draw(coin, int(s * 0.48f), int(s * 0.06f));
    return c;
}

Canvas infoFrame() {
    Canvas c(300, 130);
    c.roundRect(0, 0, 300, 112, 20, Paint::solid(Color{0.05f, 0.07f, 0.18f, 0.88f}));
    c.strokeRoundRect(1, 1, 298, 110, 20, 3, Paint::solid(Color::rgb(255, 220, 120)));
    // The pointer overlaps the box by two pixels and is drawn after the outline, so it covers the
    // line where the two join.
    c.polygon({{130, 110}, {150, 130}, {170, 110}},
              Paint::solid(Color{0.05f, 0.07f, 0.18f, 0.88f}));
    return c;
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> mapPictures() {
    const std::string dir = kDir;
    // Closed and open box are both 80 pixels square, so one can replace the other in place.
    return {
        {dir + "card_normal.png", cardFrame(Color::rgb(60, 120, 210))},
        {dir + "card_hard.png", cardFrame(Color::rgb(200, 60, 60))},
        {dir + "currentFrame.png", currentFrame()},
        {dir + "shine.png", shine(140)},
        {dir + "light.png", light(400)},
        {dir + "box_closed.png", chestIcon(80)},
        {dir + "box_open.png", openChest(80)},
        {dir + "gift_time.png", giftBoxIcon(72, Color::rgb(230, 80, 150))},
        {dir + "info_frame.png", infoFrame()},
    };
}

}  // namespace artgen
