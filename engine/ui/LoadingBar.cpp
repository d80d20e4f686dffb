/*
 * Draws a share of one image, growing from the edge that the direction names; the percentage is
 * only stored when set and turned into a fraction at draw time.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create() { return makeAutoreleased<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& file, float percent) {
    return create(file, LoadingBarDirection::Left, percent);
}

LoadingBar* LoadingBar::create(const std::string& file, LoadingBarDirection direction, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(file);
    bar->setDirection(direction);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() { return Widget::init(); }

bool LoadingBar::loadTexture(const std::string& file) {
    if (!image_.load(file)) return false;
    if (!customSize_) adoptContentSize(image_.getImageSize());
    return true;
}

void LoadingBar::setPercent(float percent) {
    // NaN has to be replaced first: it compares false with both bounds, so std::clamp would hand
    // it back unchanged.
    if (std::isnan(percent)) percent = 0;
    percent_ = std::clamp(percent, 0.0f, 100.0f);
}

void LoadingBar::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
}

void LoadingBar::draw(Renderer& renderer, const Affine& transform) {
    // A percentage of 25 becomes the part 0.25, and the flag is true when that part hangs on the
    // right edge.
    image_.drawPart(renderer, transform, getContentSize(), percent_ / 100.0f,
                    direction_ == LoadingBarDirection::Right, displayedTint(), !isBright());
}

}  // namespace engine::ui
