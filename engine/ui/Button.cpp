/*
 * Draws one of three images according to the widget's bright and highlighted state, with a title
 * label on top. The normal image sets the content size until a caller sets one, and the title is
 * created on the first setTitleText(). Whatever changes the size or replaces the label must call
 * placeTitle() again to keep the title centred.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Label.h"

namespace engine::ui {

namespace {
// Goes by the suffix alone, in all lower or all upper case; other names, such as "a.Ttf" or a bare
// ".ttf", get the system font.
bool isTrueTypeFile(const std::string& font) {
    return font.size() > 4 && (font.compare(font.size() - 4, 4, ".ttf") == 0 ||
                               font.compare(font.size() - 4, 4, ".TTF") == 0);
}
}  // namespace

Button* Button::create() { return makeAutoreleased<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed,
                       const std::string& disabled) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled);
    return button;
}

Button::Button() = default;

Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    // The other two images are loaded even if this one fails, but only this result is reported.
    bool ok = loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
    return ok;
}

// A failed load returns before the size is touched. An empty name counts as success, so without a
// custom size it leaves the button with an empty content size.
bool Button::loadTextureNormal(const std::string& file) {
    if (!normal_.load(file)) return false;
    if (!customSize_) {
        adoptContentSize(normal_.getImageSize());
        placeTitle();
    }
    return true;
}

bool Button::loadTexturePressed(const std::string& file) { return pressed_.load(file); }

bool Button::loadTextureDisabled(const std::string& file) { return disabled_.load(file); }

void Button::setScale9Enabled(bool enabled) {
    normal_.setScale9Enabled(enabled);
    pressed_.setScale9Enabled(enabled);
    disabled_.setScale9Enabled(enabled);
}

void Button::setCapInsets(const Insets& insets) {
    normal_.setCapInsets(insets);
    pressed_.setCapInsets(insets);
    disabled_.setCapInsets(insets);
}

void Button::setContentSize(const Size& size) {
    // Stays set for good, so images loaded later no longer resize the button.
    customSize_ = true;
    Widget::setContentSize(size);
    placeTitle();
}

// Replaces the whole label, since the font file decides which kind of label is created. The stored
// colour has to be applied again to the new one.
void Button::rebuildTitle(const std::string& text) {
    title_.reset(isTrueTypeFile(titleFont_) ? Label::createWithTTF(text, titleFont_, titleFontSize_)
                                            : Label::createWithSystemFont(text, titleFontSize_));
    if (title_) title_->setColor(titleColor_);
    placeTitle();
}

void Button::setTitleText(const std::string& text) {
    if (title_) {
        title_->setString(text);
        placeTitle();
    } else {
        rebuildTitle(text);
    }
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

// Before there is a title the font is only stored, and takes effect when the first text builds the
// label.
void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    if (title_) rebuildTitle(title_->getString());
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) rebuildTitle(title_->getString());
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setColor(color);
}

// Centre on centre: a 200 by 60 button puts the title at (100, 30).
void Button::placeTitle() {
    if (!title_) return;
    const Size& s = getContentSize();
    title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    title_->setPosition(s.width * 0.5f, s.height * 0.5f);
}

void Button::draw(Renderer& renderer, const Affine& transform) {
    const Size& size = getContentSize();
    const Color4B tint = displayedTint();
    // Not being bright outranks the highlight, so a disabled button never shows its pressed image.
    // The normal image is greyed only when it stands in for a missing disabled one.
    if (!isBright()) {
        if (disabled_.hasImage()) disabled_.draw(renderer, transform, size, tint, false);
        else normal_.draw(renderer, transform, size, tint, true);
    } else if (isHighlighted() && pressed_.hasImage()) {
        pressed_.draw(renderer, transform, size, tint, false);
    } else {
        normal_.draw(renderer, transform, size, tint, false);
    }
    drawOwned(title_.get(), renderer, transform);
}

}  // namespace engine::ui
