/*
 * Keeps a label and its widget in agreement on size, in one of two ways: the widget takes the
 * label's size, or a set size becomes an area in which the label wraps and aligns. Font changes
 * build a new label, while string, colour and alignment changes adjust the present one. The label
 * is not added as a child; draw passes it to drawOwned.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// The length test asks for at least one character before the extension, so ".ttf" alone selects
// the system font.
bool isTrueTypeFile(const std::string& font) {
    return font.size() > 4 && (font.compare(font.size() - 4, 4, ".ttf") == 0 ||
                               font.compare(font.size() - 4, 4, ".TTF") == 0);
}
}  // namespace

Text* Text::create() { return makeAutoreleased<Text>(); }

Text* Text::create(const std::string& text, const std::string& font, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // Writing the fields directly rebuilds the label once here, where the setters would do it for
    // each value.
    t->font_ = font;
    t->fontSize_ = fontSize;
    t->text_ = text;
    t->rebuild();
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    rebuild();
    return true;
}

void Text::rebuild() {
    label_.reset(isTrueTypeFile(font_) ? Label::createWithTTF(text_, font_, fontSize_)
                                       : Label::createWithSystemFont(text_, fontSize_));
    // A new label does not know the stored colour, so it is applied after every rebuild.
    if (label_) label_->setTextColor(textColor_);
    layoutLabel();
}

void Text::layoutLabel() {
    if (!label_) {
        if (!customSize_) adoptContentSize(Size());
        return;
    }
    if (!customSize_) {
        // Lifts the line width left by an earlier set size; this has to happen before the label is
        // measured below.
        label_->setMaxLineWidth(0);
        label_->setAlignment(align_);
        label_->setAnchorPoint(Vec2(0, 0));
        label_->setPosition(0, 0);
        adoptContentSize(label_->getContentSize());
        return;
    }
    const Size& s = getContentSize();
    label_->setMaxLineWidth(s.width);
    label_->setAlignment(align_);
    // The anchor matches the alignment, so the label's own edge or middle meets that of the area:
    // centred in a width of 200, anchor 0.5 sits at x 100. An anchor y of 1 at the full height
    // pins the top edge.
    switch (align_) {
        case TextAlign::Left:
            label_->setAnchorPoint(Vec2(0, 1));
            label_->setPosition(0, s.height);
            break;
        case TextAlign::Center:
            label_->setAnchorPoint(Vec2(0.5f, 1));
            label_->setPosition(s.width * 0.5f, s.height);
            break;
        case TextAlign::Right:
            label_->setAnchorPoint(Vec2(1, 1));
            label_->setPosition(s.width, s.height);
            break;
    }
}

void Text::setString(const std::string& text) {
    text_ = text;
    if (label_) label_->setString(text);
    layoutLabel();
}

void Text::setFontName(const std::string& font) {
    font_ = font;
    rebuild();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    rebuild();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    if (label_) label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(TextAlign align) {
    align_ = align;
    layoutLabel();
}

void Text::ignoreContentAdaptWithSize(bool follow) {
    customSize_ = !follow;
    layoutLabel();
}

void Text::setContentSize(const Size& size) {
    customSize_ = true;
    // The size must be stored before layoutLabel, which reads it back.
    Widget::setContentSize(size);
    layoutLabel();
}

void Text::draw(Renderer& renderer, const Affine& transform) {
    drawOwned(label_.get(), renderer, transform);
}

}  // namespace engine::ui
