// artgen: draws the placeholder art of the sample content into a content folder.
//   artgen <output-folder> <dejavu-font-folder>
// Every picture is deterministic, so a rebuild gives the same files.

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Art.h"
#include "CarouselArt.h"
#include "FontGen.h"
#include "HubArt.h"
#include "MapArt.h"

using namespace artgen;

namespace {

// Indexed directly by hero number 1 to 5; the empty first entry keeps the numbers from being
// shifted. Both the hero pictures and the gift titles read it.
const char* kHeroNames[] = {"", "Falcon", "Sparrow", "Kestrel", "Osprey", "Phoenix"};
// Indexed 1 to 5 as well, which is not the 51 to 55 that artifactDrone takes.
const char* kArtifactNames[] = {"", "Razor Wing", "Ember Orb", "Storm Lance", "Tide Shield", "Sun Halo"};

// The single way to the disk for all groups. It places relative content paths under the output
// folder, creates the folders on the way and keeps the tally that main turns into the closing
// message and the exit code.
class Output {
public:
    explicit Output(std::string root) : root_(std::move(root)) {}

    void put(const std::string& path, const Canvas& canvas) {
        std::filesystem::path full = std::filesystem::path(root_) / path;
        std::error_code ec;
        // The error code overload keeps a failure from throwing. Its result is not looked at,
        // because a folder that could not be made shows up as a failed save just below.
        std::filesystem::create_directories(full.parent_path(), ec);
        // Only the exact extension ".jpg" selects JPG, which has no alpha; every other path is
        // written as PNG. A picture saved as JPG should therefore be painted opaque first, as
        // loadingScreen does for its page.
        bool ok = full.extension() == ".jpg" ? canvas.saveJpg(full.string()) : canvas.savePng(full.string());
        if (!ok) ++failures_;
        // Failed files are counted too, so that main can report failures out of the number tried.
        ++count_;
    }
    // For writers that save their own files, such as writeBitmapFont. It creates the folder and
    // returns the full path but counts nothing, so the caller has to report through written() and
    // fail().
    std::string folder(const std::string& path) {
        std::filesystem::path full = std::filesystem::path(root_) / path;
        std::error_code ec;
        std::filesystem::create_directories(full, ec);
        return full.string();
    }
    void fail() { ++failures_; }
    void written(int files) { count_ += files; }
    int failures() const { return failures_; }
    int count() const { return count_; }

private:
    std::string root_;
    int failures_ = 0;
    int count_ = 0;
};

Canvas fit(const Canvas& c, int maxW, int maxH) {
    // The smaller of the two ratios keeps the proportions and makes both sides fit. A 128 x 64
    // picture in a 64 x 64 box gets 0.5 and becomes 64 x 32. Small pictures are enlarged by the
    // same rule.
    float s = std::min(float(maxW) / c.width(), float(maxH) / c.height());
    // The product is cut down to a whole number, so a very flat picture could reach zero; the
    // lower bound of 1 keeps the canvas valid.
    return c.resized(std::max(1, int(c.width() * s)), std::max(1, int(c.height() * s)));
}

Canvas centered(const Canvas& c, int w, int h) {
    Canvas out(w, h);
    // Places without scaling: a 270 x 165 ship on 300 x 200 goes to (15, 17). For a picture larger
    // than the box the offsets turn negative and its middle part is what shows, so callers scale
    // first where the whole must be seen.
    out.draw(c, (w - c.width()) / 2, (h - c.height()) / 2);
    return out;
}

// A heap: rows from the back (top) to the front (bottom), wider towards the bottom.
template <typename Item>
Canvas heap(int w, int h, int itemSize, uint32_t seed, Item&& item) {
    Canvas c(w, h);
    Rng rng(seed);
    // Rows are half an item apart. Both callers pass a third of the height as item size, which
    // gives five rows: for h 120 and item 40, 80 * 2 / 40 + 1. The minimum of 2 also keeps rows -
    // 1 from being zero.
    int rows = std::max(2, (h - itemSize) * 2 / itemSize + 1);
    for (int r = 0; r < rows; ++r) {
        float t = rows > 1 ? float(r) / (rows - 1) : 1;  // 0 top row, 1 bottom row
        // The top row takes 35% of the free width and the bottom row all of it. With w 180 and
        // item 40 the free width is 140, so rows grow from 49 to 140 pixels.
        float rowWidth = (0.35f + 0.65f * t) * (w - itemSize);
        // Neighbours overlap, as there is one item for every 0.55 of an item's width. In the same
        // example that is 49 / 22, so 2 at the top, and 140 / 22, so 6 at the bottom.
        int n = std::max(1, int(rowWidth / (itemSize * 0.55f)));
        float y = t * (h - itemSize);
        for (int i = 0; i < n; ++i) {
            // Spreads the items from one end of the row to the other, with the row centred in the
            // picture. A single item goes to the middle, which also avoids dividing by n - 1 when
            // that is zero.
            float x = (w - itemSize) / 2.f - rowWidth / 2 + (n > 1 ? rowWidth * i / (n - 1) : rowWidth / 2);
            // Later rows and later items cover earlier ones, which gives the heap its depth. The
            // callback receives column plus row, so a cycle of pictures shifts by one from row to
            // row. The small random shift breaks up the grid.
            c.draw(item(i + r), int(x + rng.uniform(-3, 3)), int(y + rng.uniform(-2, 2)));
        }
    }
    return c;
}

Canvas coinPile(int w, int h) {
    Canvas coin = coinIcon(h / 3);
    // The explicit reference return type matters: without it the lambda would copy the whole coin
    // canvas for every piece drawn. The seed comes from the size, 5700 for 180 x 120 and 3810 for
    // 120 x 90, so the two piles scatter differently.
    return heap(w, h, h / 3, uint32_t(w * 31 + h), [&](int) -> const Canvas& { return coin; });
}

Canvas gemPile(int w, int h) {
    const Canvas gems[] = {gemIcon(h / 3, Color::rgb(230, 50, 150)), gemIcon(h / 3, Color::rgb(60, 140, 255)),
                           gemIcon(h / 3, Color::rgb(80, 230, 120))};
    // The index is column plus row, so the three colours alternate along a row and start one
    // further on in the next.
    return heap(w, h, h / 3, uint32_t(w * 17 + h), [&](int i) -> const Canvas& { return gems[i % 3]; });
}

Canvas iconOnDisc(const Canvas& icon, int size, const Color& col) {
    Canvas c(size, size);
    float r = size / 2.f;
    c.glow(r, r, r, col, 0.5f);
    // The gradient's centre lies up and to the left of the disc's, which makes the disc look lit
    // from that side.
    c.circle(r, r, r * 0.82f, Paint::radial(col.lighter(0.3f), {r * 0.7f, r * 0.6f}, col.darker(0.5f), r));
    c.ring(r, r, r * 0.82f, 3, Paint::solid(Color::rgb(255, 230, 150)));
    // The icon is fitted into a square of 62% of the disc picture, 68 pixels for a size of 110,
    // whatever size it was drawn at. It is then centred by its real width and height, because a
    // picture that is not square fills only one direction.
    Canvas f = fit(icon, int(size * 0.62f), int(size * 0.62f));
    c.draw(f, (size - f.width()) / 2, (size - f.height()) / 2);
    return c;
}

// HubArt.cpp has its own constants with the same gold names and slightly different values, so a
// change here does not reach the hub's word art.
const Color kGoldTop = Color::rgb(255, 250, 190), kGoldBottom = Color::rgb(240, 150, 20);
const Color kWhiteTop = Color::rgb(255, 255, 255), kWhiteBottom = Color::rgb(190, 210, 255);

void ships(Output& out) {
    // Heroes are drawn facing right already and are saved as they are, unlike the monsters below.
    // The model number goes into the file name unchanged throughout this function, which writes 24
    // files in all.
    for (int h = 1; h <= 5; ++h) out.put("res/model_hero_" + std::to_string(h) + ".png", heroShip(h));
    // Bodies face +x like every actor's; a monster turns to face the hero by mirroring its body.
    for (int m = 11; m <= 22; ++m)
        out.put("res/model_monster_" + std::to_string(m) + ".png", monsterShip(m).mirroredX());
    for (int a = 51; a <= 55; ++a)
        out.put("res/model_shenqi/model_shenqi_" + std::to_string(a) + ".png", artifactDrone(a));
    out.put("res/model_monster_boss_jy.png", halo(false));
    out.put("res/model_monster_boss_boss.png", halo(true));
}

void effects(Output& out) {
    // Each name serves both as the file name and as the key that projectile() draws by, so a new
    // entry needs a body there as well.
    for (const char* m : {"bullet_hero", "bullet_hero_wave", "missile_hero", "laser_hero", "bullet_pierce",
                          "bullet_pierce_wave", "bullet_artifact", "missile_artifact", "bullet_mob", "missile_mob",
                          "lob_mob", "laser_mob", "bullet_boss", "laser_boss"})
        out.put(std::string("res/bullet/") + m + ".png", projectile(m));
    const int frames = 8;
    for (int f = 0; f < frames; ++f) {
        // Files are numbered from 1 while the drawing functions count frames from 0: f = 0 becomes
        // "_1" and f = 7 becomes "_8".
        std::string n = std::to_string(f + 1);
        // The last argument is the seed. It stays the same through all frames of one explosion and
        // differs between explosions, so it must not be made to depend on f.
        out.put("res/effect/baoza_01_" + n + ".png", explosionFrame(256, f, frames, Color::rgb(255, 150, 40), 11));
        out.put("res/effect/baoza_02_" + n + ".png", explosionFrame(420, f, frames, Color::rgb(255, 90, 40), 23));
        out.put("res/effect/explosion_s_" + n + ".png", explosionFrame(128, f, frames, Color::rgb(255, 180, 60), 5));
        // This animation has only six frames. The total passed is therefore 6 and not `frames`, so
        // that its last picture, number 6, is drawn as the end of the sequence.
        if (f < 6) out.put("res/effect/fx_mine_" + n + ".png", explosionFrame(300, f, 6, Color::rgb(255, 220, 60), 41));
    }
    // Five kinds with four frames each, twenty files, again numbered from 1.
    for (int k = 1; k <= 5; ++k)
        for (int f = 0; f < 4; ++f)
            out.put("res/hit_effect/hit_effect_" + std::to_string(k) + "_" + std::to_string(f + 1) + ".png",
                    hitEffectFrame(k, f, 4));
    {
        Canvas flash(600, 600);
        flash.glow(300, 300, 300, Color::rgb(255, 230, 150), 1);
        flash.star(300, 300, 290, 40, 12, 0, Paint::solid(Color::rgb(255, 250, 220, 0.6f)));
        flash.ring(300, 300, 240, 10, Paint::solid(Color::rgb(255, 200, 80, 0.8f)));
        out.put("res/effect/fx_bigskill.png", flash);
    }
    // Buff markers around a ship.
    struct BuffLook {
        const char* name;
        Color color;
    };
    for (const BuffLook& b : {BuffLook{"buff_hold", Color::rgb(120, 200, 255)}, BuffLook{"buff_stun", Color::rgb(255, 230, 60)},
                              BuffLook{"buff_reduce", Color::rgb(200, 120, 255)}, BuffLook{"buff_shield", Color::rgb(80, 200, 255)}}) {
        Canvas c(220, 160);
        // The name is a plain character pointer, so it is turned into a string first; comparing
        // the pointers would compare addresses and not the text.
        if (std::string(b.name) == "buff_shield") {
            // Nearly clear in the middle and denser outwards, so the ship inside stays visible.
            // The gradient is round while the ellipse is 105 by 75, so the sides come out denser
            // than the top and bottom.
            c.ellipse(110, 80, 105, 75, Paint::radial(b.color.withAlpha(0.05f), {110, 80}, b.color.withAlpha(0.45f), 110));
            c.strokeSdf(0, 0, 220, 160, [](float x, float y) { return sdEllipse(x, y, 110, 80, 104, 74); }, 3,
                        Paint::solid(b.color.lighter(0.5f).withAlpha(0.8f)));
        } else if (std::string(b.name) == "buff_stun") {
            // Stars at x 70, 110 and 150, centred over the picture's middle, each turned 20
            // degrees further than the one before.
            for (int i = 0; i < 3; ++i) c.star(70 + i * 40.f, 26, 12, 5, 5, i * 20.f, Paint::solid(b.color));
        } else {
            // Holds for both buff_hold and buff_reduce, which differ only in colour: a flat ring
            // around the middle with a faint light over it.
            c.strokeSdf(0, 0, 220, 160, [](float x, float y) { return sdEllipse(x, y, 110, 80, 100, 30); }, 5,
                        Paint::solid(b.color.withAlpha(0.7f)));
            c.glow(110, 80, 100, b.color, 0.25f);
        }
        out.put(std::string("res/effect/") + b.name + ".png", c);
    }
    for (int t = 1; t <= 6; ++t) out.put("res/daoju/daoju_" + std::to_string(t) + ".png", pickup(t));
    out.put("res/daoju/daoju_lizi/spark.png", particleDot(32, false));
    out.put("res/daoju/daoju_lizi/star.png", particleDot(32, true));
    out.put("res/daoju/pickup_ring.png", [] {
        Canvas c(128, 128);
        c.ring(64, 64, 56, 6, Paint::solid(Color::rgb(255, 255, 200, 0.8f)));
        c.glow(64, 64, 64, Color::rgb(255, 240, 160), 0.4f);
        return c;
    }());
}

// The battle layers are 1800 px wide: the scrolling period of the backgrounds.
void backgrounds(Output& out, int set) {
    // One call writes the four layers of one set. main gives each of the three sets a group of its
    // own, so they can be drawn by separate runs.
    for (int layer = 1; layer <= 4; ++layer)
        out.put("scene/scene" + std::to_string(set) + "_" + std::to_string(layer) + ".png",
                backgroundLayer(set, layer, 1800, 750));
}

void menuScenery(Output& out) {
    const int W = 1800, H = 750;
    // The menu scenery mixes two sets: layer 1 comes from set 1, layers 2 to 4 from set 2. The
    // files are numbered by layer only.
    for (int layer = 1; layer <= 4; ++layer)
        out.put("scene/yh_" + std::to_string(layer) + ".png", backgroundLayer(layer == 1 ? 1 : 2, layer, W, H));
    out.put("scene/weather_rain.png", weatherLayer(1, W, H));
    out.put("scene/weather_dust.png", weatherLayer(2, W, H));
    {
        Canvas tint(64, 64);
        tint.clear(Color{1, 1, 1, 1});
        out.put("scene/white.png", tint);
    }
}

void buttonsAndPanels(Output& out, TextRenderer& text) {
    struct Plain {
        const char* name;
        ButtonColor color;
    };
    // Blank buttons, with an empty label. They share the "btn_" prefix with the labelled ones
    // below, so no name may appear in both lists, or the later picture would replace the earlier.
    for (const Plain& p : {Plain{"green", ButtonColor::Green}, Plain{"blue", ButtonColor::Blue}, Plain{"red", ButtonColor::Red},
                           Plain{"orange", ButtonColor::Orange}, Plain{"purple", ButtonColor::Purple}, Plain{"grey", ButtonColor::Grey}})
        out.put(std::string("blazewingUI/Common/btn_") + p.name + ".png", button(text, 200, 72, p.color, ""));
    struct Labelled {
        const char* name;
        const char* text;
        ButtonColor color;
        int w;
    };
    // The file is named after `name` and not after the label: "fight" gives btn_fight.png reading
    // "Fight!". A label can be reworded freely, while a new name moves the file. Only the width
    // varies; the height is 72 throughout.
    for (const Labelled& b : {Labelled{"ok", "OK", ButtonColor::Green, 200}, Labelled{"confirm", "Confirm", ButtonColor::Green, 200},
                              Labelled{"buy", "Buy", ButtonColor::Orange, 200}, Labelled{"get", "Get", ButtonColor::Green, 200},
                              Labelled{"fight", "Fight!", ButtonColor::Red, 240}, Labelled{"back", "Back", ButtonColor::Blue, 160},
                              Labelled{"upgrade", "Upgrade", ButtonColor::Green, 200}, Labelled{"unlock", "Unlock", ButtonColor::Orange, 200},
                              Labelled{"equip", "Equip", ButtonColor::Blue, 200}, Labelled{"revive", "Revive", ButtonColor::Green, 220},
                              Labelled{"cancel", "Cancel", ButtonColor::Grey, 200}, Labelled{"start", "Start", ButtonColor::Orange, 240},
                              Labelled{"free", "Free", ButtonColor::Green, 160}, Labelled{"exchange", "Exchange", ButtonColor::Blue, 200},
                              Labelled{"use", "Use", ButtonColor::Green, 140}, Labelled{"spin", "Spin", ButtonColor::Purple, 200},
                              Labelled{"quit", "Quit", ButtonColor::Red, 200}, Labelled{"continue", "Continue", ButtonColor::Green, 220},
                              Labelled{"normal", "Normal", ButtonColor::Blue, 180}, Labelled{"hard", "Hard", ButtonColor::Red, 180},
                              Labelled{"submit", "Submit", ButtonColor::Green, 200}, Labelled{"strengthen", "Strengthen", ButtonColor::Orange, 220}})
        out.put(std::string("blazewingUI/Common/btn_") + b.name + ".png", button(text, b.w, 72, b.color, b.text));
    out.put("blazewingUI/Common/btn_close.png", roundIconButton(64, ButtonColor::Red, "X", text));
    out.put("blazewingUI/Common/btn_add.png", roundIconButton(48, ButtonColor::Green, "+", text));
    out.put("blazewingUI/Common/btn_pause.png", roundIconButton(72, ButtonColor::Blue, "II", text));
    out.put("blazewingUI/Common/btn_setting.png", roundIconButton(72, ButtonColor::Grey, "*", text));
    out.put("blazewingUI/Common/arrow_left.png", arrowIcon(72, true));
    out.put("blazewingUI/Common/arrow_right.png", arrowIcon(72, false));
    out.put("blazewingUI/Common/panel_large.png", panel(900, 560, Color::rgb(60, 110, 200)));
    out.put("blazewingUI/Common/panel_bg.png", panel(640, 440, Color::rgb(60, 110, 200)));
    out.put("blazewingUI/Common/panel_small.png", panel(440, 300, Color::rgb(60, 110, 200)));
    out.put("blazewingUI/Common/panel_gold.png", panel(640, 440, Color::rgb(220, 150, 40)));
    out.put("blazewingUI/Common/panel_red.png", panel(640, 440, Color::rgb(200, 60, 60)));
    out.put("blazewingUI/Common/title_bar.png", titleBanner(text, 380, 66, "", Color::rgb(230, 140, 30)));
    out.put("blazewingUI/Common/bar_bg.png", bar(300, 24, Color{}, true));
    out.put("blazewingUI/Common/bar_fill.png", bar(300, 24, Color::rgb(80, 220, 90), false));
    out.put("blazewingUI/Common/bar_fill_blue.png", bar(300, 24, Color::rgb(60, 160, 255), false));
    out.put("blazewingUI/Common/bar_fill_red.png", bar(300, 24, Color::rgb(240, 70, 60), false));
    out.put("blazewingUI/Common/star_on.png", starIcon(48, true));
    out.put("blazewingUI/Common/star_off.png", starIcon(48, false));
    {
        Canvas box(48, 48), on(48, 48);
        box.roundRect(3, 3, 42, 42, 8, Paint::vertical(Color::rgb(240, 240, 250), 0, Color::rgb(170, 180, 200), 48));
        box.strokeRoundRect(3, 3, 42, 42, 8, 2.5f, Paint::solid(Color::rgb(20, 22, 40)));
        // The tick goes onto a copy of the finished box, so both states have the same frame pixel
        // for pixel. Changes to the box belong above this line, or the two pictures drift apart.
        on = box;
        on.polygon({{10, 24}, {18, 16}, {22, 24}, {36, 8}, {42, 14}, {22, 38}}, Paint::solid(Color::rgb(40, 180, 60)));
        out.put("blazewingUI/Common/checkbox_off.png", box);
        out.put("blazewingUI/Common/checkbox_on.png", on);
    }
    for (bool active : {true, false}) {
        Canvas tab(170, 60);
        Color col = active ? Color::rgb(245, 160, 40) : Color::rgb(70, 90, 140);
        // The shape is 70 high in a picture of 60, so its lower edge at y 71 and nearly all of its
        // lower corner rounding are cut off. That leaves a tab that is rounded at the top and open
        // at the bottom.
        tab.roundRect(1, 1, 168, 70, 16, Paint::vertical(col.lighter(0.3f), 0, col.darker(0.3f), 60));
        tab.strokeRoundRect(1, 1, 168, 70, 16, 2, Paint::solid(Color::rgb(20, 22, 40)));
        out.put(active ? "blazewingUI/Common/tab_on.png" : "blazewingUI/Common/tab_off.png", tab);
    }
    {
        Canvas slot(110, 110);
        slot.roundRect(2, 2, 106, 106, 16, Paint::vertical(Color::rgb(60, 70, 110), 0, Color::rgb(25, 30, 55), 110));
        slot.strokeRoundRect(2, 2, 106, 106, 16, 3, Paint::solid(Color::rgb(140, 170, 230)));
        out.put("blazewingUI/Common/item_frame.png", slot);
        Canvas card(230, 310);
        card.roundRect(2, 2, 226, 306, 20, Paint::vertical(Color::rgb(70, 90, 150), 0, Color::rgb(25, 30, 60), 310));
        card.strokeRoundRect(2, 2, 226, 306, 20, 4, Paint::solid(Color::rgb(255, 220, 120)));
        out.put("blazewingUI/Common/card_frame.png", card);
        // Ten pixels larger than card_frame both ways. Centred over it, the card spans 5 to 235
        // and this outline runs from 4 to 236, just around it.
        Canvas sel(240, 320);
        sel.strokeRoundRect(4, 4, 232, 312, 22, 6, Paint::solid(Color::rgb(255, 240, 120)));
        sel.glow(120, 160, 150, Color::rgb(255, 230, 120), 0.2f);
        out.put("blazewingUI/Common/card_current.png", sel);
    }
    {
        Canvas dim(64, 64);
        dim.clear(Color{0, 0, 0, 0.6f});
        out.put("blazewingUI/Common/mask.png", dim);
        Canvas shine(256, 256);
        shine.glow(128, 128, 128, Color::rgb(255, 240, 170), 0.8f);
        for (int i = 0; i < 12; ++i) {
            // Twelve rays start 30 degrees apart and are 0.18 radians wide, about 10 degrees, so
            // the gaps are wider than the rays. Their colour reaches zero alpha at 128 pixels, the
            // picture's edge, which hides the straight outer ends.
            float a0 = float(M_PI) * 2 * i / 12, a1 = a0 + 0.18f;
            shine.polygon({{128, 128}, {128 + std::cos(a0) * 128, 128 + std::sin(a0) * 128}, {128 + std::cos(a1) * 128, 128 + std::sin(a1) * 128}},
                          Paint::radial(Color::rgb(255, 250, 200, 0.7f), {128, 128}, Color::rgb(255, 220, 120, 0), 128));
        }
        out.put("blazewingUI/Common/shine.png", shine);
        Canvas hand(96, 96);
        hand.ellipse(50, 60, 24, 28, Paint::solid(Color::rgb(255, 225, 190)));
        hand.roundRect(38, 6, 18, 56, 9, Paint::solid(Color::rgb(255, 225, 190)));
        // Added after both shapes, so the line runs around the whole hand; outlining them one by
        // one would draw a line between finger and palm.
        hand.outline(2.5f, Color::rgb(20, 22, 40));
        out.put("blazewingUI/Common/hand.png", hand);
    }
    // Battle HUD pieces.
    {
        Canvas frame(360, 90);
        frame.roundRect(70, 24, 286, 44, 20, Paint::solid(Color::rgb(15, 18, 40, 0.85f)));
        frame.strokeRoundRect(70, 24, 286, 44, 20, 3, Paint::solid(Color::rgb(160, 190, 255)));
        // The disc covers x 3 to 87 and is drawn over the bar body that begins at 70, so the
        // body's rounded left end disappears behind it.
        frame.circle(45, 45, 42, Paint::vertical(Color::rgb(90, 120, 200), 0, Color::rgb(30, 40, 90), 90));
        frame.ring(45, 45, 42, 4, Paint::solid(Color::rgb(255, 220, 120)));
        out.put("blazewingUI/fightUI/hp_frame.png", frame);
        out.put("blazewingUI/fightUI/hp_bar.png", bar(280, 20, Color::rgb(70, 220, 80), false));
        out.put("blazewingUI/fightUI/boss_hp_bar.png", bar(310, 33, Color::rgb(240, 60, 50), false));
        out.put("blazewingUI/fightUI/boss_frame.png", [] {
            Canvas c(420, 100);
            c.roundRect(8, 30, 404, 50, 22, Paint::solid(Color::rgb(40, 10, 15, 0.85f)));
            c.strokeRoundRect(8, 30, 404, 50, 22, 3, Paint::solid(Color::rgb(255, 120, 100)));
            return c;
        }());
        Canvas skillBase(120, 120);
        skillBase.circle(60, 60, 56, Paint::radial(Color::rgb(70, 90, 160), {50, 45}, Color::rgb(15, 20, 45), 60));
        skillBase.ring(60, 60, 56, 4, Paint::solid(Color::rgb(160, 200, 255)));
        out.put("blazewingUI/fightUI/skill_base.png", skillBase);
        Canvas mask(120, 120);
        mask.circle(60, 60, 54, Paint::solid(Color{0, 0, 0, 0.6f}));
        out.put("blazewingUI/fightUI/skill_mask.png", mask);
        Canvas mark(20, 20);
        mark.roundRect(2, 2, 16, 16, 4, Paint::vertical(Color::rgb(255, 240, 120), 0, Color::rgb(240, 150, 20), 20));
        out.put("blazewingUI/fightUI/charge_mark.png", mark);
        Canvas warn(1334, 750);
        for (int y = 0; y < 750; ++y)
            for (int x = 0; x < 1334; ++x) {
                // Distance to the nearest edge in units of 60 pixels, with 1333 and 749 as the
                // last column and row. The alpha falls from 0.8 at the edge to 0.4 at 30 pixels,
                // and from 60 pixels inwards the picture is left untouched.
                float d = std::min({x, 1333 - x, y, 749 - y}) / 60.f;
                if (d < 1) warn.set(x, y, Color::rgb(255, 30, 20, (1 - d) * 0.8f));
            }
        out.put("blazewingUI/fightUI/warning_rect.png", warn);
        out.put("blazewingUI/fightUI/warning.png", wordArt(text, "WARNING", 72, Color::rgb(255, 230, 200), Color::rgb(230, 30, 20)));
        out.put("blazewingUI/fightUI/fight.png", wordArt(text, "FIGHT!", 110, kGoldTop, kGoldBottom));
        out.put("blazewingUI/fightUI/victory.png", wordArt(text, "VICTORY", 96, kGoldTop, kGoldBottom));
        out.put("blazewingUI/fightUI/defeat.png", wordArt(text, "DEFEAT", 96, Color::rgb(220, 220, 230), Color::rgb(110, 110, 140)));
        Canvas talk(760, 170);
        talk.roundRect(0, 0, 760, 170, 26, Paint::vertical(Color::rgb(25, 35, 80, 0.92f), 0, Color::rgb(10, 12, 30, 0.92f), 170));
        talk.strokeRoundRect(2, 2, 756, 166, 26, 3, Paint::solid(Color::rgb(150, 190, 255)));
        out.put("blazewingUI/fightUI/talk_box.png", talk);
    }
}

void icons(Output& out, TextRenderer& text) {
    out.put("blazewingUI/Common/gold.png", coinIcon(64));
    out.put("blazewingUI/Common/gem.png", gemIcon(64, Color::rgb(230, 50, 150)));
    out.put("blazewingUI/Common/expStone.png", epStoneIcon(64));
    out.put("blazewingUI/Common/xuanLinHe.png", crystalBoxIcon(64));
    for (int h = 1; h <= 5; ++h) out.put("blazewingUI/Common/chips_" + std::to_string(h) + ".png", badgePiece(64, h));
    out.put("blazewingUI/Common/cntNode.png", redDot(26));
    out.put("blazewingUI/Common/exp.png", wordArt(text, "EXP", 30, Color::rgb(200, 255, 200), Color::rgb(40, 180, 60)));
    // The suffixes s, m and b stand for tiers 1, 2 and 3 of the same icon.
    out.put("blazewingUI/RoleView/expBook_s.png", bookIcon(80, 1));
    out.put("blazewingUI/RoleView/expBook_m.png", bookIcon(80, 2));
    out.put("blazewingUI/RoleView/expBook_b.png", bookIcon(80, 3));
    // The four coloured bars and Tl_bg below share the size 280 x 20, so a fill can lie exactly on
    // its background; change them together.
    out.put("blazewingUI/RoleView/Tl_hp.png", bar(280, 20, Color::rgb(70, 220, 80), false));
    out.put("blazewingUI/RoleView/Tl_atk.png", bar(280, 20, Color::rgb(240, 70, 60), false));
    out.put("blazewingUI/RoleView/Tl_def.png", bar(280, 20, Color::rgb(60, 150, 255), false));
    out.put("blazewingUI/RoleView/Tl_bjl.png", bar(280, 20, Color::rgb(250, 200, 40), false));
    out.put("blazewingUI/RoleView/Tl_bg.png", bar(280, 20, Color{}, true));
    for (int t = 1; t <= 3; ++t) out.put("blazewingUI/BuyEp/ep_icon_" + std::to_string(t) + ".png", energyIcon(80, t));
    out.put("blazewingUI/PopTurntable/TelephoneBill.png", phoneCardIcon(80));
    {
        Canvas wheel(520, 520);
        const Color cols[] = {Color::rgb(240, 80, 70), Color::rgb(250, 190, 50), Color::rgb(80, 190, 90), Color::rgb(60, 140, 240)};
        for (int i = 0; i < 8; ++i) {
            // Eight sectors of 45 degrees. Starting 90 and then another 22.5 degrees back puts the
            // middle of sector 0 at the top: it runs from -112.5 to -67.5 degrees. With y pointing
            // down, the following sectors go clockwise.
            float a0 = float(M_PI) * 2 * i / 8 - float(M_PI) / 2 - float(M_PI) / 8, a1 = a0 + float(M_PI) / 4;
            std::vector<Pt> pts = {{260, 260}};
            // Thirteen points turn the arc into twelve chords of 3.75 degrees. At radius 240 a
            // chord strays from the true circle by about 0.13 pixels, so the rim looks round.
            for (int k = 0; k <= 12; ++k) {
                float a = a0 + (a1 - a0) * k / 12;
                pts.push_back({260 + std::cos(a) * 240, 260 + std::sin(a) * 240});
            }
            // Four colours go round exactly twice in eight sectors, so the last sector and the
            // first differ as well. A sector count that is not a multiple of four can put equal
            // colours side by side at the join.
            wheel.polygon(pts, Paint::radial(cols[i % 4].lighter(0.3f), {260, 260}, cols[i % 4].darker(0.2f), 240));
        }
        // Drawn after the sectors so that it hides their outer ends at radius 240.
        wheel.ring(260, 260, 244, 12, Paint::solid(Color::rgb(255, 220, 120)));
        wheel.circle(260, 260, 50, Paint::radial(Color::rgb(255, 240, 160), {250, 250}, Color::rgb(230, 140, 20), 50));
        out.put("blazewingUI/PopTurntable/wheel.png", wheel);
        Canvas pointer(80, 140);
        pointer.polygon({{40, 0}, {70, 100}, {40, 130}, {10, 100}}, Paint::vertical(Color::rgb(255, 250, 200), 0, Color::rgb(240, 60, 40), 130));
        pointer.outline(2, Color::rgb(20, 22, 40));
        out.put("blazewingUI/PopTurntable/pointer.png", pointer);
    }
    {
        Canvas atk = iconOnDisc(projectile("bullet_pierce").resized(96, 40), 110, Color::rgb(220, 60, 50));
        out.put("blazewingUI/PopBuyFightTools/pic_fightForceUp.png", atk);
        Canvas full(110, 110);
        full.draw(iconOnDisc(skillIcon(text, 96, 201), 110, Color::rgb(60, 130, 255)), 0, 0);
        out.put("blazewingUI/PopBuyFightTools/pic_fullSkill.png", full);
        out.put("blazewingUI/PopBuyFightTools/pic_bigSkill.png", iconOnDisc(crystalBoxIcon(96), 110, Color::rgb(150, 80, 220)));
        out.put("blazewingUI/PopBuyFightTools/btnFont_buy.png", wordArt(text, "Buy", 34, kWhiteTop, kWhiteBottom));
        out.put("blazewingUI/PopBuyFightTools/btnFont_cancel.png", wordArt(text, "Cancel", 34, kWhiteTop, kWhiteBottom));
        out.put("blazewingUI/PopBuyFightTools/title_atkUp.png", wordArt(text, "Attack Up", 40, kGoldTop, kGoldBottom));
        out.put("blazewingUI/PopBuyFightTools/title_fullSkill.png", wordArt(text, "Full Skills", 40, kGoldTop, kGoldBottom));
        out.put("blazewingUI/PopBuyFightTools/title_bigSkill.png", wordArt(text, "Big Skill x3", 40, kGoldTop, kGoldBottom));
    }
    out.put("blazewingUI/MainView/giftbag_17.png", giftBoxIcon(96, Color::rgb(220, 60, 60)));
    out.put("blazewingUI/MainView/giftbagTitle_17.png", wordArt(text, "Gift", 26, kGoldTop, kGoldBottom));
    {
        Canvas base(220, 160);
        base.roundRect(4, 4, 212, 152, 24, Paint::vertical(Color::rgb(50, 70, 130, 0.9f), 0, Color::rgb(15, 20, 45, 0.9f), 160));
        base.strokeRoundRect(4, 4, 212, 152, 24, 4, Paint::solid(Color::rgb(255, 220, 120)));
        out.put("blazewingUI/MainView/headPicBase.png", base);
    }
    out.put("blazewingUI/MainView/lockPic.png", lockIcon(48));
    out.put("blazewingUI/MainView/title.png", wordArt(text, "BLAZEWING", 80, kGoldTop, kGoldBottom));
    out.put("blazewingUI/PopGift/font_gold.png", wordArt(text, "Gold", 36, kGoldTop, kGoldBottom));
    out.put("blazewingUI/PopGift/font_gem.png", wordArt(text, "Gems", 36, Color::rgb(255, 200, 240), Color::rgb(220, 40, 140)));
    out.put("blazewingUI/PopGift/font_xuanLinHe.png", wordArt(text, "Crystals", 36, Color::rgb(230, 200, 255), Color::rgb(140, 60, 220)));
    out.put("blazewingUI/PopGiftType_5/Font_battleBoxTips.png", wordArt(text, "You found a battle box!", 30, kWhiteTop, kWhiteBottom));
    out.put("blazewingUI/PopGiftType_5/title_battleBox.png", titleBanner(text, 380, 66, "Battle Box", Color::rgb(230, 140, 30)));
    out.put("blazewingUI/PopStoreObject_1/pic_gold_b.png", coinPile(180, 120));
    out.put("blazewingUI/PopStoreObject_1/pic_gold_s.png", coinPile(120, 90));
    out.put("blazewingUI/PopStoreObject_1/picGem_b.png", gemPile(180, 120));
    out.put("blazewingUI/PopStoreObject_1/picGem_s.png", gemPile(120, 90));
    out.put("blazewingUI/LollipopExchange/lollipop.png", lollipopIcon(64));
    out.put("blazewingUI/MedalRoulette/medal.png", medalIcon(64));
    out.put("ui/monsterHp_bg.png", bar(100, 12, Color{}, true));
    out.put("ui/monsterHp.png", bar(100, 12, Color::rgb(240, 60, 50), false));
    {
        Canvas hint(480, 64);
        hint.roundRect(0, 0, 480, 64, 32, Paint::solid(Color{0, 0, 0, 0.65f}));
        hint.strokeRoundRect(1, 1, 478, 62, 31, 2, Paint::solid(Color::rgb(255, 220, 120, 0.8f)));
        out.put("ui/common/hintBg.png", hint);
        Canvas cliper(160, 160);
        for (float x : {4.f, 126.f})
            for (float y : {4.f, 126.f}) {
                cliper.line(x, y + (y < 80 ? 0 : 30), x, y + (y < 80 ? 30 : 0), 6, Paint::solid(Color::rgb(255, 230, 80)));
                cliper.line(x + (x < 80 ? 0 : 30), y, x + (x < 80 ? 30 : 0), y, 6, Paint::solid(Color::rgb(255, 230, 80)));
            }
        out.put("ui/newbieGuide/cliper.png", cliper);
        Canvas bubble(440, 170);
        bubble.roundRect(0, 0, 440, 150, 30, Paint::vertical(Color::rgb(255, 255, 245), 0, Color::rgb(225, 230, 245), 150));
        // The tail takes the lower colour of the body's gradient, so it continues the body without
        // a step. The outline follows afterwards and runs around the body only.
        bubble.polygon({{60, 140}, {40, 170}, {100, 140}}, Paint::solid(Color::rgb(225, 230, 245)));
        bubble.strokeRoundRect(1, 1, 438, 148, 30, 3, Paint::solid(Color::rgb(60, 90, 160)));
        out.put("ui/newbieGuide/guide_bg.png", bubble);
    }
    out.put("ui/roleImage/wizo.png", portrait(text, 300, 360, Color::rgb(60, 90, 160), "", 1));
    out.put("ui/roleImage/boss_a.png", portrait(text, 300, 360, Color::rgb(160, 40, 50), "", 2));
    out.put("ui/roleImage/boss_b.png", portrait(text, 300, 360, Color::rgb(40, 130, 140), "", 2));
    {
        Canvas vignette(1334, 750);
        for (int y = 0; y < 750; ++y)
            for (int x = 0; x < 1334; ++x) {
                // Both offsets run from about -1 to 1, so the darkening follows the picture's
                // shape and not a circle in pixels.
                float dx = (x - 667) / 667.f, dy = (y - 375) / 375.f;
                float d = std::sqrt(dx * dx * 0.8f + dy * dy * 0.8f);
                // The middle stays clear up to 0.75. Halfway down the left edge d is about 0.89,
                // giving an alpha near 0.17; in a corner it is about 1.26, which would give 0.62
                // and is held at 0.55.
                if (d > 0.75f) vignette.set(x, y, Color{0, 0, 0.05f, std::min(0.55f, (d - 0.75f) * 1.2f)});
            }
        out.put("res/bgs/zezao_2.png", vignette);
    }
}

void heroPictures(Output& out, TextRenderer& text) {
    for (int h = 1; h <= 5; ++h) {
        std::string n = std::to_string(h);
        Color col = heroColor(h);
        out.put("blazewingUI/HeroPic/role" + n + ".png", portrait(text, 300, 360, col, "", 0));
        // resized() takes both sides as given and does not keep proportions as fit() does; all
        // heroes come out at exactly 396 x 242.
        Canvas big = heroShip(h).resized(396, 242);
        out.put("blazewingUI/HeroPic/robbot" + n + ".png", big);
        out.put("blazewingUI/HeroPic/name" + n + ".png", wordArt(text, kHeroNames[h], 44, col.lighter(0.7f), col));
        out.put("blazewingUI/HeroPic/headNamePic_" + n + ".png", titleBanner(text, 200, 48, kHeroNames[h], col));
        out.put("blazewingUI/PopLevelUp/rolePic_" + n + ".png", portrait(text, 200, 240, col, "", 0));
        {
            Canvas avatar(96, 96);
            avatar.circle(48, 48, 46, Paint::vertical(col.lighter(0.3f), 0, col.darker(0.5f), 96));
            // Both sides shrink by the same two thirds, so the face is not distorted. Placed at x
            // 8 it is centred in 96 pixels, and the ring is drawn after it to lie on top.
            Canvas face = portrait(text, 120, 144, col, "", 0).resized(80, 96);
            avatar.draw(face, 8, 4);
            avatar.ring(48, 48, 45, 3, Paint::solid(Color::rgb(255, 230, 150)));
            out.put("blazewingUI/PopHeroHpTitle/hero_avatar_" + n + ".png", avatar);
        }
        out.put("ui/hero/hero_" + n + ".png", heroHead(text, 210, 143, h));
        out.put("blazewingUI/PopBuyChips/font_" + n + ".png", wordArt(text, std::string(kHeroNames[h]) + " badge pieces", 30, kGoldTop, kGoldBottom));
        {
            Canvas weapon(240, 140);
            weapon.glow(120, 70, 110, col, 0.4f);
            weapon.roundRect(40, 52, 150, 36, 12, Paint::vertical(Color::rgb(200, 200, 215), 52, Color::rgb(70, 70, 90), 88));
            weapon.roundRect(150, 60, 80, 20, 6, Paint::vertical(col.lighter(0.4f), 60, col.darker(0.3f), 80));
            weapon.roundRect(20, 44, 40, 52, 10, Paint::solid(col.darker(0.2f)));
            weapon.outline(2, Color::rgb(20, 22, 40));
            // The shot is added after the outline, so it gets no dark edge of its own.
            weapon.draw(projectile("bullet_hero_wave"), 196, 28);
            out.put("blazewingUI/PopOpenWeapon/weaponPic" + n + ".png", weapon);
        }
        for (int k = 1; k <= 5; ++k) {
            // Skill numbers are hero times 100 plus the position: hero 3, skill 2 is 302. The
            // number reaches both skillIcon and the file names.
            int id = h * 100 + k;
            Canvas icon = skillIcon(text, 96, id);
            out.put("ui/skill/skill_" + std::to_string(id) + ".png", icon);
            // Only the first three skills of a hero also get the larger picture in the second
            // folder. It is drawn anew at 110 pixels, which avoids enlarging the one of 96.
            if (k <= 3) out.put("ui/fighingSkill/skill_" + std::to_string(id) + ".png", skillIcon(text, 110, id));
        }
    }
    for (int a = 1; a <= 5; ++a)
        out.put("blazewingUI/PopLimitTimeGift/font_weaponTitle" + std::to_string(a) + ".png",
                wordArt(text, kArtifactNames[a], 40, kGoldTop, kGoldBottom));
    for (int q = 1; q <= 3; ++q) out.put("blazewingUI/PopWeapon/quality_" + std::to_string(q) + ".png", qualityBadge(text, q));
    // Boss portraits and map pictures.
    out.put("blazewingUI/PopBossFrame/bossHead_0.png", [] {
        Canvas c(96, 96);
        c.circle(48, 48, 46, Paint::solid(Color::rgb(40, 40, 50)));
        c.ring(48, 48, 45, 3, Paint::solid(Color::rgb(160, 160, 170)));
        return c;
    }());
    for (int m : {15, 16}) {
        Canvas head(96, 96);
        head.circle(48, 48, 46, Paint::vertical(Color::rgb(90, 20, 30), 0, Color::rgb(30, 5, 10), 96));
        // The ship is not mirrored here, so a boss portrait faces left as drawn, unlike the body
        // written by ships(). It is centred by its fitted size, since fit() may leave one side
        // short of 88 x 80.
        Canvas ship = fit(monsterShip(m), 88, 80);
        head.draw(ship, (96 - ship.width()) / 2, (96 - ship.height()) / 2);
        head.ring(48, 48, 45, 3, Paint::solid(Color::rgb(255, 120, 100)));
        out.put("blazewingUI/PopBossFrame/bossHead_" + std::to_string(m) + ".png", head);
    }
    for (int boss : {105, 106}) {
        // The map's boss numbers 105 and 106 stand for models 15 and 16. The file keeps the map's
        // number, so another boss needs both this choice and the list above extended.
        Canvas pic = fit(monsterShip(boss == 105 ? 15 : 16), 200, 150);
        out.put("ui/mapSelect/areaBoss_" + std::to_string(boss) + ".png", centered(pic, 200, 150));
    }
    for (int bg = 1; bg <= 3; ++bg) {
        Canvas card(450, 188);
        // The layers are blended in ascending order, so layer 4 ends up in front. 450 x 188 is a
        // quarter of the 1800 x 750 battle size.
        for (int layer = 1; layer <= 4; ++layer) card.draw(backgroundLayer(bg, layer, 450, 188), 0, 0);
        Canvas cropped(220, 150);
        // The negative offset cuts a window out of the card: columns 40 to 259 and rows 20 to 169,
        // which lies wholly inside 450 x 188.
        cropped.draw(card, -40, -20);
        Canvas framed(220, 150);
        // This white shape is only a mask at first: its alpha is 1 inside, 0 outside the corners
        // and in between along the rounding.
        framed.roundRect(0, 0, 220, 150, 16, Paint::solid(Color{1, 1, 1, 1}));
        // Keep the rounded corners: multiply the picture by the frame's coverage.
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 220; ++x) {
                Color c = cropped.get(x, y);
                // The mask's alpha is read before the same pixel is overwritten, so one canvas can
                // be both mask and result. Where the mask is 0.5, an opaque picture pixel ends
                // with alpha 0.5.
                framed.set(x, y, c.withAlpha(c.a * framed.get(x, y).a));
            }
        // The border has to follow the loop, which replaces every pixel and would wipe out a line
        // drawn earlier.
        framed.strokeRoundRect(1, 1, 218, 148, 16, 3, Paint::solid(Color::rgb(255, 220, 120)));
        out.put("ui/mapSelect/map_bg_" + std::to_string(bg) + ".png", framed);
    }
}

void giftsAndIcons(Output& out, TextRenderer& text) {
    // The hub's top icons (20 to 24, 7, 4, 8, 5) and their titles are drawn with the hub.
    struct Bottom {
        int id;
        const char* title;
        Canvas icon;
        Color color;
    };
    // The gift number is not the hero number: gifts 1, 2 and 3 show heroes 4, 3 and 5. Name, ship
    // and colour in a row must all use the same hero number.
    std::vector<Bottom> bottoms = {
        {1, kHeroNames[4], heroShip(4), heroColor(4)},
        {2, kHeroNames[3], heroShip(3), heroColor(3)},
        {3, kHeroNames[5], heroShip(5), heroColor(5)},
        {10, "Skill pack", crystalBoxIcon(80), Color::rgb(150, 80, 220)},
        {9, "EP pack", epStoneIcon(80), Color::rgb(40, 170, 190)},
    };
    for (const Bottom& b : bottoms) {
        // The icons arrive in different sizes; iconOnDisc fits each into the same 64 pixel square,
        // so they look alike in size.
        out.put("blazewingUI/BottomGiftIcoin/bottomGift_" + std::to_string(b.id) + ".png", iconOnDisc(b.icon, 104, b.color));
        out.put("blazewingUI/BottomGiftIcoin/bottomGift_title_" + std::to_string(b.id) + ".png",
                wordArt(text, b.title, 20, kWhiteTop, kWhiteBottom));
    }
    // Gift window materials: a title ribbon and a picture per window style.
    const char* titles[] = {"", "Hero Pack", "Supply Pack", "Gem Pack", "EP Pack", "Super Pack", "Gem Bonus", "Newbie Pack"};
    // The style number selects the title, the folder and the picture, so a new style needs an
    // entry in `titles` before this limit is raised.
    for (int style = 1; style <= 7; ++style) {
        std::string dir = "blazewingUI/PopGiftType_" + std::to_string(style) + "/";
        out.put(dir + "title.png", titleBanner(text, 420, 72, titles[style], Color::rgb(230, 140, 30)));
        Canvas pic(300, 200);
        // Styles 3 and 6 share the gem pile; 2 and 7 have no case and get the green gift box. Each
        // branch replaces the canvas with one of the same 300 x 200.
        switch (style) {
            case 1: pic = centered(heroShip(4).resized(270, 165), 300, 200); break;
            case 3:
            case 6: pic = centered(gemPile(280, 180), 300, 200); break;
            case 4: pic = centered(iconOnDisc(epStoneIcon(120), 180, Color::rgb(40, 170, 190)), 300, 200); break;
            case 5: pic = centered(chestIcon(180), 300, 200); break;
            default: pic = centered(giftBoxIcon(180, Color::rgb(60, 170, 80)), 300, 200); break;
        }
        out.put(dir + "pic.png", pic);
    }
    for (int n = 1; n <= 3; ++n) {
        static const char* tips[] = {"", "Tip: collect power-ups to upgrade your guns!", "Tip: bosses fear big skills.",
                                     "Tip: stars unlock treasure boxes."};
        Canvas hint(720, 60);
        hint.roundRect(0, 0, 720, 60, 30, Paint::solid(Color{0, 0, 0, 0.55f}));
        TextStyle st;
        st.size = 26;
        // The text starts at size 26 and shrinks if needed to stay within 690 pixels, which keeps
        // 15 free at each end of the 720 pixel strip.
        text.drawCentered(hint, tips[n], 360, 30, st, 690);
        out.put("blazewingUI/loading/youxitixing_" + std::to_string(n) + ".png", hint);
    }
}

void loadingScreen(Output& out, TextRenderer& text) {
    {
        Canvas bg = menuBackground(1334, 556, 3);
        Canvas page(1334, 750);
        // Filling the whole page first makes it opaque, which the JPG needs, and gives the rows
        // below the 556 pixel scenery a colour.
        page.fill(Paint::vertical(Color::rgb(8, 10, 30), 0, Color::rgb(20, 30, 70), 750));
        page.draw(bg, 0, 0);
        // Centred, as (1334 - 1000) / 2 is 167. The panel covers rows 520 to 739 and so hides the
        // middle of the seam where the scenery ends at 556.
        page.draw(panel(1000, 220, Color::rgb(60, 110, 200)), 167, 520);
        Canvas logo = wordArt(text, "BLAZEWING", 110, kGoldTop, kGoldBottom);
        page.draw(logo, (1334 - logo.width()) / 2, 160);
        out.put("blazewingUI/Common/bg.jpg", page);
    }
    {
        Canvas bg = menuBackground(933, 525, 1);
        Canvas ship = heroShip(5).resized(360, 220);
        bg.draw(ship, 280, 150);
        out.put("ui/loading/loading_bg.jpg", bg);
    }
    {
        Canvas logo(620, 200);
        Canvas wing = heroShip(5).resized(200, 122);
        logo.draw(wing, 210, 0);
        Canvas word = wordArt(text, "BLAZEWING", 86, kGoldTop, kGoldBottom);
        // The word is placed from the bottom up by its rendered height, so its lower edge stays on
        // the picture's edge when text or size changes.
        logo.draw(word, (620 - word.width()) / 2, 200 - word.height());
        out.put("ui/loading/LOGO_img.png", logo);
    }
    {
        Canvas base(140, 140), ring(140, 140);
        base.ring(70, 70, 58, 14, Paint::solid(Color::rgb(20, 25, 50, 0.85f)));
        base.ring(70, 70, 66, 2, Paint::solid(Color::rgb(150, 180, 255, 0.8f)));
        // Same canvas size, centre and radius as the track in `base`. The track is 14 wide and
        // this ring 10, so the track stays visible along both sides when the two are laid over
        // each other.
        ring.ring(70, 70, 58, 10, Paint::radial(Color::rgb(255, 240, 140), {70, 70}, Color::rgb(240, 130, 20), 70));
        out.put("ui/loading/loadingBase.png", base);
        out.put("ui/loading/loadingCircle.png", ring);
    }
}

bool fonts(Output& out, TextRenderer& text) {
    bool ok = true;
    BitmapFontStyle gold;
    gold.face = "DejaVu Sans Bold gold";
    gold.size = 34;
    gold.top = kGoldTop;
    gold.bottom = kGoldBottom;
    gold.outline = 2.5f;
    gold.outlineColor = Color::rgb(90, 40, 0);
    // Combining with &= runs the call in any case, so one failed font does not keep the others
    // from being written; a short-circuit && would skip them.
    ok &= writeBitmapFont(text, out.folder("blazewingUI/font"), "goldnum", gold);
    BitmapFontStyle white;
    white.face = "DejaVu Sans Bold";
    white.size = 26;
    white.top = Color::rgb(255, 255, 255);
    white.bottom = Color::rgb(200, 215, 255);
    white.outline = 2;
    white.outlineColor = Color::rgb(20, 25, 60);
    ok &= writeBitmapFont(text, out.folder("blazewingUI/font"), "wryhcu", white);
    BitmapFontStyle name;
    name.face = "DejaVu Sans Bold amber";
    name.size = 30;
    name.top = Color::rgb(255, 250, 220);
    name.bottom = Color::rgb(255, 180, 60);
    name.outline = 2.5f;
    name.outlineColor = Color::rgb(70, 20, 10);
    ok &= writeBitmapFont(text, out.folder("ui/font"), "hkhb", name);
    // The fonts bypass put(), so they report by hand. This adds a single failure however many of
    // the three went wrong.
    if (!ok) out.fail();
    out.written(6);  // three fonts, each a .fnt and its page
    return ok;
}

// The installed page's icons: the gold hero ship on a night sky, kept inside the middle four
// fifths so that a launcher's round or rounded mask leaves it whole.
Canvas appIcon(int size) {
    Canvas c(size, size);
    const float r = size / 2.f;
    // Covers the whole square with an opaque background, so a mask of any shape finds colour up to
    // the edge.
    c.fill(Paint::radial(Color::rgb(40, 60, 130), {r, r * 0.8f}, Color::rgb(6, 8, 24), size * 0.75f));
    Rng rng(static_cast<uint32_t>(size));
    for (int i = 0; i < 40; ++i)
        c.circle(rng.uniform(0, size), rng.uniform(0, size), size * rng.uniform(0.002f, 0.006f),
                 Paint::solid(Color::rgb(220, 230, 255)));
    c.glow(r, r, size * 0.42f, heroColor(5), 0.7f);
    // 72% of the side lies inside the middle 80% that has to stay whole. For 512 the ship is
    // fitted into 368 x 368 and then centred.
    Canvas ship = fit(heroShip(5), int(size * 0.72f), int(size * 0.72f));
    c.draw(ship, (size - ship.width()) / 2, (size - ship.height()) / 2);
    return c;
}

}  // namespace

// Exit codes: 2 for missing arguments or an unknown group, 1 when the fonts cannot be opened or a
// file failed, 0 when everything was written.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: artgen <output-folder> <dejavu-font-folder> [group]\n");
        return 2;
    }
    std::string group = argc > 3 ? argv[3] : "all";
    // Only a message, and the run goes on: a picture that then cannot be saved is counted by
    // Output and leads to exit code 1.
    if ((IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG)) == 0)
        std::fprintf(stderr, "artgen: IMG_Init: %s\n", IMG_GetError());
    int failures = 0, count = 0;
    bool known = false;
    {
        // The surrounding block ends the renderer's life before IMG_Quit and SDL_Quit, so its
        // destructor still runs with the libraries up. The tallies are copied out at the end of
        // the block for the same reason: `out` is gone afterwards.
        TextRenderer text(argv[2]);
        if (!text.ok()) return 1;
        Output out(argv[1]);
        // Groups let the build run the slow parts side by side.
        auto run = [&](const char* name, auto&& body) {
            // With "all" every call below does its work, in the order written; otherwise only the
            // one whose name matches. As separate runs may work at the same time, no two groups
            // should write the same path.
            if (group != "all" && group != name) return;
            known = true;
            body();
        };
        run("ships", [&] { ships(out); });
        run("effects", [&] { effects(out); });
        run("scene1", [&] { backgrounds(out, 1); });
        run("scene2", [&] { backgrounds(out, 2); });
        run("scene3", [&] { backgrounds(out, 3); });
        run("scenery", [&] { menuScenery(out); });
        run("ui", [&] { buttonsAndPanels(out, text); });
        run("icons", [&] { icons(out, text); });
        run("heroes", [&] { heroPictures(out, text); });
        run("gifts", [&] { giftsAndIcons(out, text); });
        run("loading", [&] { loadingScreen(out, text); });
        // The returned flag can be dropped, because fonts() has already recorded a failure in
        // `out`.
        run("fonts", [&] { fonts(out, text); });
        run("carousel", [&] { for (auto& [path, canvas] : carouselPictures()) out.put(path, canvas); });
        run("hub", [&] { for (const auto& [path, picture] : hubPictures(text)) out.put(path, picture); });
        run("map", [&] { for (const auto& [path, picture] : mapPictures()) out.put(path, picture); });
        // Not game content: only the browser build asks for these.
        if (group == "appicons") {
            // This group does not go through run(), so it marks itself as known. It is also left
            // out of "all" and has to be asked for by name.
            known = true;
            for (int size : {192, 512}) out.put("icons/icon-" + std::to_string(size) + ".png", appIcon(size));
        }
        failures = out.failures();
        count = out.count();
    }
    IMG_Quit();
    SDL_Quit();
    // Checked only after the block, so an unknown group still opens the fonts first, and a bad
    // font folder is answered with 1 before the name is judged.
    if (!known) {
        std::fprintf(stderr, "artgen: unknown group \"%s\"\n", group.c_str());
        return 2;
    }
    if (failures > 0) {
        std::fprintf(stderr, "artgen: %d of %d files failed\n", failures, count);
        return 1;
    }
    std::printf("artgen: %s: %d files\n", group.c_str(), count);
    return 0;
}
