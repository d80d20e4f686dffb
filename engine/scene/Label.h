#pragma once
// Text nodes. A TTF label renders with a TrueType font (a missing font file falls back to the
// default font, logged once per name); a system-font label uses the default font; a bitmap
// label uses a ".fnt" text-format font. The content size follows the text.

#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture;

enum class TextAlign { Left, Center, Right };

class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, float fontSize);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    // Null when the font file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const { return textColor_; }
    void enableOutline(const Color4B& color, int width);
    void enableShadow(const Color4B& color, const Vec2& offset);
    // Word-wraps at this width (0 = no wrapping).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextAlign align);
    float getFontSize() const { return fontSize_; }
    bool isBitmapFont() const { return bitmap_; }
    const std::string& getFontFile() const { return fontFile_; }
    int getLineCount() const;
    // The texture a TrueType label draws (rendered now if the text or style changed); null
    // for bitmap labels and empty text. The count says how many times it was rendered.
    Texture* getRenderedTexture();
    int getRenderCount() const;

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    Label();
    ~Label() override;
    void refresh();
    void updateTexture();

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24;
    bool bitmap_ = false;
    Color4B textColor_{255, 255, 255, 255};
    bool outline_ = false;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineWidth_ = 0;
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Vec2 shadowOffset_;
    float maxLineWidth_ = 0;
    TextAlign align_ = TextAlign::Left;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
