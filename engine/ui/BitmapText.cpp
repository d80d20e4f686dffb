/*
 * Shows text through a label that is rebuilt when the font changes and updated in place when the
 * text changes; both paths end in refit(), which copies the label's size to the widget.
 */
#include "engine/ui/BitmapText.h"

#include "engine/scene/Label.h"

namespace engine::ui {

BitmapText* BitmapText::create() { return makeAutoreleased<BitmapText>(); }

BitmapText* BitmapText::create(const std::string& text, const std::string& fntFile) {
    BitmapText* t = create();
    if (!t) return nullptr;
    // Must precede setFntFile(), which builds the label from text_.
    t->text_ = text;
    t->setFntFile(fntFile);
    return t;
}

bool BitmapText::init() { return Widget::init(); }

void BitmapText::setFntFile(const std::string& fntFile) {
    fntFile_ = fntFile;
    label_.reset(fntFile.empty() ? nullptr : Label::createWithBMFont(fntFile, text_));
    refit();
}

void BitmapText::setString(const std::string& text) {
    text_ = text;
    if (label_) label_->setString(text);
    refit();
}

// Anchoring the label's lower left corner at the origin makes it cover exactly the widget's
// content rectangle. Without a label the size becomes empty.
void BitmapText::refit() {
    if (!label_) {
        adoptContentSize(Size());
        return;
    }
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(0, 0);
    adoptContentSize(label_->getContentSize());
}

void BitmapText::draw(Renderer& renderer, const Affine& transform) {
    drawOwned(label_.get(), renderer, transform);
}

}  // namespace engine::ui
