// The carousel's selection frame and the currency bar's base.

#include "CarouselArt.h"

namespace artgen {

namespace {

// A glowing gold outline a little larger than a hero head (210 x 143).
Canvas roleChooseFrame() {
    const int w = 236, h = 168;
    Canvas c(w, h);
    c.glow(w / 2.f, h / 2.f, w * 0.55f, Color::rgb(255, 210, 90), 0.25f);
    c.strokeRoundRect(6, 6, w - 12, h - 12, 22, 6, Paint::solid(Color::rgb(255, 215, 100)));
    c.strokeRoundRect(11, 11, w - 22, h - 22, 18, 2, Paint::solid(Color::rgb(255, 250, 210, 0.8f)));
    return c;
}

// The dark strip behind a currency total.
Canvas currencyBase() {
    const int w = 220, h = 52;
    Canvas c(w, h);
    c.roundRect(
        0, 0, w, h, 26,
        Paint::vertical(Color::rgb(30, 40, 80, 0.85f), 0, Color::rgb(10, 15, 35, 0.85f), h));
    c.strokeRoundRect(1, 1, w - 2, h - 2, 25, 2, Paint::solid(Color::rgb(255, 220, 120, 0.9f)));
    return c;
}

}  // namespace

std::vector<std::pair<std::string, Canvas>> carouselPictures() {
    std::vector<std::pair<std::string, Canvas>> out;
    out.emplace_back("blazewingUI/MainView/roleChooseFrame.png", roleChooseFrame());
    out.emplace_back("blazewingUI/Component_res/resBase.png", currencyBase());
    return out;
}

}  // namespace artgen
