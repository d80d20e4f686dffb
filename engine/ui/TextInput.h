#pragma once
// A single-line text field. The text is set and read from code; while it is empty the
// placeholder shows in the placeholder colour. An optional maximum length counts characters
// (UTF-8 code points). The content size follows the shown text unless set.

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class TextInput : public Widget {
public:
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

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    TextInput() = default;
    ~TextInput() override = default;

private:
    void rebuild();
    void refresh();

    std::string text_, placeholder_, font_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{166, 166, 166, 255};
    int maxLength_ = 0;
    bool customSize_ = false;
    RefPtr<Label> label_;
};

}  // namespace engine::ui
