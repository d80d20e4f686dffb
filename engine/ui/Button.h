#pragma once
// A push button: normal, pressed and disabled images (the pressed image shows while a touch
// is inside; the disabled image, or the normal one greyed, while not bright) and an optional
// title. Touch is on from creation. The content size follows the normal image unless set,
// in which case the images stretch (or, as nine-patches, keep their borders).

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    // A missing image is logged and leaves that look empty.
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    bool init() override;

    // Each "" leaves that look without an image; returns false when the normal image is missing.
    bool loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    bool loadTextureNormal(const std::string& file);
    bool loadTexturePressed(const std::string& file);
    bool loadTextureDisabled(const std::string& file);
    ImageRenderer& getNormalRenderer() { return normal_; }
    ImageRenderer& getPressedRenderer() { return pressed_; }
    ImageRenderer& getDisabledRenderer() { return disabled_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return normal_.isScale9Enabled(); }
    void setCapInsets(const Insets& insets);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return titleColor_; }
    Label* getTitleLabel() const { return title_.get(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    Button();
    ~Button() override;
    void onLookChanged() override {}

private:
    void rebuildTitle(const std::string& text);
    void placeTitle();

    ImageRenderer normal_, pressed_, disabled_;
    bool customSize_ = false;
    RefPtr<Label> title_;
    std::string titleFont_;
    float titleFontSize_ = 24;
    Color3B titleColor_ = Color3B::white();
};

}  // namespace engine::ui
