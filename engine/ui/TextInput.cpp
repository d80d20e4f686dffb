/*
 * Holds one line of text and shows it, or the placeholder, in a label it owns and draws itself.
 * Typed input arrives through static functions that act on focusedField, the pointer all fields
 * share; attaching and detaching move that pointer and report it through the event callback. Every
 * change of text ends in refresh, which updates the label and, unless a size was set, the widget's
 * size.
 */
#include "engine/ui/TextInput.h"

#include "engine/scene/Label.h"

namespace engine::ui {

namespace {
bool isTrueTypeFile(const std::string& font) {
    return font.size() > 4 && (font.compare(font.size() - 4, 4, ".ttf") == 0 ||
                               font.compare(font.size() - 4, 4, ".TTF") == 0);
}

// Keeps at most `count` UTF-8 code points.
std::string cutToCodePoints(const std::string& text, int count) {
    int seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point and any other byte starts one. Cutting
        // only at a start never splits a character: "aéb" with a count of 2 stops at byte 3 and
        // keeps "aé".
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count) return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}
// Drops bytes below 0x20 and DEL: a single-line field takes no line breaks or tabs.
std::string printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, the bytes of multi-byte characters are negative and would be
        // dropped as below 0x20 without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7F) out.push_back(c);
    }
    return out;
}

// The start of the last UTF-8 code point.
std::size_t lastCodePointStart(const std::string& text) {
    // For "aé" the walk skips the continuation byte at 2 and returns 1. Empty text gives 0.
    std::size_t i = text.size();
    while (i > 0) {
        --i;
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return i;
    }
    return 0;
}

// One keyboard, so one focus. Not retained: a field gives it up when it leaves the scene.
TextInput* focusedField = nullptr;

}  // namespace

TextInput::~TextInput() {
    // Clears the pointer without a Detach event, since fireEvent would take a reference to an
    // object already being destroyed.
    if (focusedField == this) focusedField = nullptr;
}

TextInput* TextInput::create() { return makeAutoreleased<TextInput>(); }

TextInput* TextInput::create(const std::string& placeholder, const std::string& font, float fontSize) {
    TextInput* t = create();
    if (!t) return nullptr;
    t->placeholder_ = placeholder;
    t->font_ = font;
    t->fontSize_ = fontSize;
    t->rebuild();
    return t;
}

bool TextInput::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    rebuild();
    return true;
}

void TextInput::rebuild() {
    // The label starts empty because refresh chooses between text and placeholder.
    label_.reset(isTrueTypeFile(font_) ? Label::createWithTTF("", font_, fontSize_)
                                       : Label::createWithSystemFont("", fontSize_));
    refresh();
}

void TextInput::refresh() {
    if (!label_) return;
    const bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    // Without a set size the placeholder also decides the widget's size while the text is empty.
    // With one, the label sits at the left edge, centred vertically.
    if (!customSize_) {
        label_->setAnchorPoint(Vec2(0, 0));
        label_->setPosition(0, 0);
        adoptContentSize(label_->getContentSize());
    } else {
        label_->setAnchorPoint(Vec2(0, 0.5f));
        label_->setPosition(0, getContentSize().height * 0.5f);
    }
}

void TextInput::setString(const std::string& text) {
    text_ = maxLength_ > 0 ? cutToCodePoints(text, maxLength_) : text;
    refresh();
}

void TextInput::setPlaceholder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextInput::setPlaceholderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextInput::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextInput::setFontName(const std::string& font) {
    font_ = font;
    rebuild();
}

void TextInput::setFontSize(float size) {
    fontSize_ = size;
    rebuild();
}

void TextInput::setMaxLength(int length) {
    maxLength_ = length < 0 ? 0 : length;
    // Runs the present text through setString again so that a new, lower limit cuts it at once;
    // this fires no event.
    if (maxLength_ > 0) setString(text_);
}

void TextInput::setContentSize(const Size& size) {
    customSize_ = true;
    Widget::setContentSize(size);
    refresh();
}

void TextInput::draw(Renderer& renderer, const Affine& transform) {
    drawOwned(label_.get(), renderer, transform);
}

TextInput* TextInput::getFocused() { return focusedField; }

void TextInput::attachWithIME() {
    if (focusedField == this) return;
    // The old field gives up the focus and sends its Detach before this one sends Attach.
    if (focusedField) focusedField->detachWithIME();
    focusedField = this;
    fireEvent(TextInputEventType::Attach);
}

void TextInput::detachWithIME() {
    if (focusedField != this) return;
    // Cleared before the event, so a callback that calls detachWithIME again returns at once and
    // no second Detach is sent.
    focusedField = nullptr;
    fireEvent(TextInputEventType::Detach);
}

void TextInput::onReleasedInside() { attachWithIME(); }

void TextInput::onExit() {
    // Detaches before the base class runs its exit, so the callback comes first.
    detachWithIME();
    Widget::onExit();
}

void TextInput::fireEvent(TextInputEventType type) {
    if (!eventCallback_) return;
    // The callback may release the field or replace the listener, so both the field and the
    // function being run are held until it returns.
    RefPtr<TextInput> keep(this);
    EventCallback callback = eventCallback_;
    callback(this, type);
}

bool TextInput::typeText(const std::string& utf8) {
    TextInput* field = focusedField;
    if (!field) return false;
    const std::string added = printable(utf8);
    // Input made up only of control characters still counts as taken, because a field has the
    // focus.
    if (added.empty()) return true;
    const std::string before = field->text_;
    field->setString(before + added);
    // A full field reports nothing: with a limit of 3, "abc" plus "d" is cut back to "abc" and
    // equals the text before.
    if (field->text_ != before) field->fireEvent(TextInputEventType::Insert);
    return true;
}

bool TextInput::typeBackspace() {
    TextInput* field = focusedField;
    if (!field) return false;
    if (field->text_.empty()) return true;
    // Erases from the start of the last code point to the end, so a multi-byte character goes as a
    // whole.
    field->text_.erase(lastCodePointStart(field->text_));
    field->refresh();
    field->fireEvent(TextInputEventType::Delete);
    return true;
}

bool TextInput::typeEnter() {
    TextInput* field = focusedField;
    if (!field) return false;
    field->detachWithIME();
    return true;
}

}  // namespace engine::ui
