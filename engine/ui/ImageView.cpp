/*
 * Shows one picture through an ImageRenderer, while customSize_ records whether the widget's size
 * follows the loaded picture or stays as it was set.
 */
#include "engine/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create() { return makeAutoreleased<ImageView>(); }

ImageView* ImageView::create(const std::string& file) {
    ImageView* view = create();
    if (view) view->loadTexture(file);
    return view;
}

bool ImageView::init() { return Widget::init(); }

bool ImageView::loadTexture(const std::string& file) {
    if (!image_.load(file)) return false;
    if (!customSize_) adoptContentSize(image_.getImageSize());
    return true;
}

// Passing false freezes the current size, so later loads stretch into it; passing true takes the
// current image's size at once.
void ImageView::ignoreContentAdaptWithSize(bool follow) {
    customSize_ = !follow;
    if (follow) adoptContentSize(image_.getImageSize());
}

void ImageView::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
}

void ImageView::draw(Renderer& renderer, const Affine& transform) {
    image_.draw(renderer, transform, getContentSize(), displayedTint(), !isBright());
}

}  // namespace engine::ui
