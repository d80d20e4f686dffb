/*
 * Draws the hub's pictures in memory and hands them back as pairs of relative path and canvas;
 * nothing is saved here. hubPictures lists fixed entries first and then makes two more for each
 * row of kTopIcons, the icon and its title. The "hub" group in main.cpp passes each pair to
 * Output::put, so the path given here decides where the picture lands. The caller's text renderer
 * is used for the labels and titles.
 */
#include "HubArt.h"

#include "Art.h"

namespace artgen {

namespace {

const Color kGoldTop = Color::rgb(255, 245, 190);
const Color kGoldBottom = Color::rgb(240, 150, 30);

struct TopIcon {
    // Both picks the drawing in topIconPicture and names the two files, so it must be unique: a
    // second row with the same number would write over the first one's pictures.
    int id;
    const char* title;
    Color color;
};

// The top icons: the activity windows (21 points exchange, 22 online award, 23 sign-in,
// 24 feedback, 20 lucky wheel) and the gift packs 7, 4, 8 and 5.
const TopIcon kTopIcons[] = {
    {21, "Exchange", Color::rgb(80, 170, 240)}, {22, "Online", Color::rgb(90, 200, 110)},
    {23, "Sign In", Color::rgb(240, 180, 50)},  {24, "Feedback", Color::rgb(160, 160, 190)},
    {7, "Gift", Color::rgb(230, 80, 70)},       {4, "Hero Pack", Color::rgb(200, 90, 220)},
    {8, "Supply", Color::rgb(60, 190, 190)},    {5, "Newbie", Color::rgb(250, 130, 40)},
    {20, "Wheel", Color::rgb(240, 70, 150)},
};

// Every radius is a fraction of half the side, so the ring scales as a whole: for 150, the glow
// and the star's tips reach 71.25 and the ring sits at 45.
Canvas glowRing(int size) {
    Canvas c(size, size);
    const float centre = size / 2.f;
    c.glow(centre, centre, centre * 0.95f, Color::rgb(255, 230, 120), 0.8f);
    c.star(centre, centre, centre * 0.95f, centre * 0.55f, 12, 0,
           Paint::solid(Color::rgb(255, 240, 170, 0.25f)));
    c.ring(centre, centre, centre * 0.6f, 4, Paint::solid(Color::rgb(255, 250, 210, 0.7f)));
    return c;
}

Canvas iconBase(int size) {
    // The picture is 10 pixels taller than wide, and the disc is centred in the upper square, so a
    // size of 90 leaves the lowest rows of a 90 x 100 canvas undrawn.
    Canvas c(size, size + 10);
    c.circle(size / 2.f, size / 2.f, size / 2.f - 3,
             Paint::radial(Color::rgb(60, 80, 140, 0.85f), {size / 2.f, size / 3.f},
                           Color::rgb(15, 20, 50, 0.85f), size / 2.f));
    c.ring(size / 2.f, size / 2.f, size / 2.f - 3, 3, Paint::solid(Color::rgb(255, 220, 120)));
    return c;
}

Canvas topIconPicture(const TopIcon& icon, TextRenderer& text) {
    // The coin, star and medal have fixed colours, so for 22, 23 and 20 the row's colour reaches
    // only the title. The gift packs, and a new number without a case, get the gift box.
    switch (icon.id) {
        case 21:
            return gemIcon(64, icon.color);
        case 22:
            return coinIcon(64);
        case 23:
            return starIcon(64, true);
        case 24: {
            Canvas c(64, 64);
            c.roundRect(6, 10, 52, 36, 10, Paint::solid(icon.color.lighter(0.4f)));
            // The bubble's tail starts at y 44, two pixels above the body's lower edge at 46, so
            // no gap shows between them.
            c.polygon({{18, 44}, {14, 58}, {30, 44}}, Paint::solid(icon.color.lighter(0.4f)));
            text.drawCentered(c, "...", 32, 26, TextStyle{20});
            return c;
        }
        case 20:
            return medalIcon(64);
        default:
            return giftBoxIcon(64, icon.color);
    }
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> hubPictures(TextRenderer& text) {
    std::vector<std::pair<std::string, Canvas>> out;
    struct Func {
        const char* name;
        const char* label;
        ButtonColor color;
    };
    for (const Func& f : {Func{"btn_role", "Hero", ButtonColor::Blue},
                          Func{"btn_skill", "Skills", ButtonColor::Green},
                          Func{"btn_weapon", "Arms", ButtonColor::Purple},
                          Func{"btn_heXin", "Badges", ButtonColor::Orange},
                          Func{"btn_store", "Shop", ButtonColor::Red}})
        out.emplace_back(std::string("blazewingUI/MainView/") + f.name + ".png",
                         button(text, 132, 80, f.color, f.label, 26));
    out.emplace_back("blazewingUI/MainView/btn_roleLvUp.png",
                     button(text, 150, 64, ButtonColor::Green, "Level Up", 22));
    out.emplace_back("blazewingUI/MainView/btn_skillStrength.png",
                     button(text, 150, 64, ButtonColor::Blue, "Skills Up", 22));
    out.emplace_back("blazewingUI/MainView/font_enter.png",
                     wordArt(text, "Enter", 40, kGoldTop, kGoldBottom));
    out.emplace_back("blazewingUI/MainView/limitTimeGift.png",
                     giftBoxIcon(96, Color::rgb(240, 70, 60)));
    out.emplace_back("blazewingUI/MainView/qiaoYiGift.png",
                     giftBoxIcon(96, Color::rgb(90, 150, 250)));
    out.emplace_back("blazewingUI/MainView/weaponLock.png", lockIcon(40));
    out.emplace_back("blazewingUI/Ani_bgCircle/circle.png", glowRing(150));
    out.emplace_back("blazewingUI/TopGiftIcoin/iconBase.png", iconBase(90));
    // Nine rows give 18 pictures, which with the 13 above makes 31 for the group.
    for (const TopIcon& icon : kTopIcons) {
        const std::string id = std::to_string(icon.id);
        out.emplace_back("blazewingUI/TopGiftIcoin/topGift_" + id + ".png",
                         topIconPicture(icon, text));
        out.emplace_back(
            "blazewingUI/TopGiftIcoin/topGift_title_" + id + ".png",
            wordArt(text, icon.title, 20, Color::rgb(255, 255, 255), icon.color.lighter(0.3f)));
    }
    return out;
}

}  // namespace artgen
