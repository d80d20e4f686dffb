/*
 * Toggles a selection flag on a release inside and draws the box, then the cross if selected. Box
 * and cross each have an optional disabled image, and the content size comes from the images until
 * a caller sets one.
 */
#include "engine/ui/CheckBox.h"

namespace engine::ui {

CheckBox* CheckBox::create() { return makeAutoreleased<CheckBox>(); }

CheckBox* CheckBox::create(const std::string& box, const std::string& cross,
                           const std::string& boxDisabled, const std::string& crossDisabled) {
    CheckBox* c = create();
    if (c) c->loadTextures(box, cross, boxDisabled, crossDisabled);
    return c;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& box, const std::string& cross,
                            const std::string& boxDisabled, const std::string& crossDisabled) {
    box_.load(box);
    cross_.load(cross);
    boxDisabled_.load(boxDisabled);
    crossDisabled_.load(crossDisabled);
    // Runs after the loads because it reads their results; the cross gives the size only when
    // there is no box image.
    if (!customSize_) adoptContentSize(box_.hasImage() ? box_.getImageSize() : cross_.getImageSize());
}

void CheckBox::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
}

void CheckBox::onReleasedInside() {
    selected_ = !selected_;
    if (!selectionCallback_) return;
    // The callback may drop the last other reference to this widget or install another listener,
    // so both the widget and the function are held until it returns. The flag is already flipped
    // by then.
    RefPtr<CheckBox> keep(this);
    SelectionCallback callback = selectionCallback_;
    callback(this, selected_ ? CheckBoxEventType::Selected : CheckBoxEventType::Unselected);
}

void CheckBox::draw(Renderer& renderer, const Affine& transform) {
    const Size& size = getContentSize();
    const Color4B tint = displayedTint();
    const bool bright = isBright();
    // The fallback is decided separately for box and cross: a part without its own disabled image
    // uses the normal one, greyed.
    const ImageRenderer& box = (!bright && boxDisabled_.hasImage()) ? boxDisabled_ : box_;
    box.draw(renderer, transform, size, tint, !bright && !boxDisabled_.hasImage());
    if (!selected_) return;
    const ImageRenderer& cross = (!bright && crossDisabled_.hasImage()) ? crossDisabled_ : cross_;
    cross.draw(renderer, transform, size, tint, !bright && !crossDisabled_.hasImage());
}

}  // namespace engine::ui
