#pragma once
// A single-line text field. The text is set and read from code; while it is empty the
// placeholder shows in the placeholder colour. An optional maximum length counts characters
// (UTF-8 code points). The content size follows the shown text unless set.
//
// Keyboard entry: a tap (a release inside) gives the field the keyboard focus, which one
// field holds at a time. The platform hands what the user types to the focused field through
// the static type* calls (desktop: the window's text-input and editing-key events); Enter or
// detachWithIME gives the focus up, and so does the field leaving the scene.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

enum class TextInputEventType { Attach = 0, Detach = 1, Insert = 2, Delete = 3 };

class TextInput : public Widget {
public:
    using EventCallback = std::function<void(Ref* sender, TextInputEventType type)>;

    static TextInput* create();
    static TextInput* create(const std::string& placeholder, const std::string& font, float fontSize);
    bool init() override;

    // Cut to the maximum length when one is set.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceholder(const std::string& placeholder);
    const std::string& getPlaceholder() const { return placeholder_; }
    void setPlaceholderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontName(const std::string& font);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // 0 = unlimited.
    void setMaxLength(int length);
    int getMaxLength() const { return maxLength_; }
    Label* getLabel() const { return label_.get(); }
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    // ---- keyboard focus ----
    void attachWithIME();
    void detachWithIME();
    bool isAttachedWithIME() const { return getFocused() == this; }
    // The field that takes typed text, or null.
    static TextInput* getFocused();
    // Appends UTF-8 text to the focused field (cut to its maximum length); false when no field
    // has the focus. Control characters are dropped.
    static bool typeText(const std::string& utf8);
    // Removes the focused field's last character.
    static bool typeBackspace();
    // Ends the entry: the focused field lets the focus go.
    static bool typeEnter();

    void onExit() override;
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    TextInput() = default;
    ~TextInput() override;
    void onReleasedInside() override;

private:
    void rebuild();
    void refresh();
    void fireEvent(TextInputEventType type);

    std::string text_, placeholder_, font_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    int maxLength_ = 0;
    bool customSize_ = false;
    RefPtr<Label> label_;
    EventCallback eventCallback_;
};

}  // namespace engine::ui
