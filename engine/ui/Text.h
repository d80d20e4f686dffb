#pragma once
// A text widget over a TrueType or system-font label. The content size follows the text
// unless set; a set size is a text area: the text wraps at its width and hangs from its top
// edge, aligned left, centred or right.

#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    // A font name ending in ".ttf" is a TrueType file; anything else (or "") the system font.
    static Text* create(const std::string& text, const std::string& font, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& font);
    const std::string& getFontName() const { return font_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(TextAlign align);
    TextAlign getTextHorizontalAlignment() const { return align_; }
    void ignoreContentAdaptWithSize(bool follow);
    Label* getLabel() const { return label_.get(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    Text() = default;
    ~Text() override = default;

private:
    void rebuild();
    void layoutLabel();

    std::string text_, font_;
    float fontSize_ = 20;
    Color4B textColor_{255, 255, 255, 255};
    TextAlign align_ = TextAlign::Left;
    bool customSize_ = false;
    RefPtr<Label> label_;
};

}  // namespace engine::ui
