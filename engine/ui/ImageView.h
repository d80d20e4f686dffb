#pragma once
// A picture widget. The content size follows the image unless set, in which case the image
// stretches over it (as a nine-patch it keeps its borders). Touch is off by default.

#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    // A missing image is logged and gives an empty picture.
    static ImageView* create(const std::string& file);
    bool init() override;

    bool loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return image_.getFile(); }
    void setScale9Enabled(bool enabled) { image_.setScale9Enabled(enabled); }
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Insets& insets) { image_.setCapInsets(insets); }
    const Insets& getCapInsets() const { return image_.getCapInsets(); }
    // The sprite holding the image (grey it out, tint it, flip it).
    Sprite* getRendererSprite() const { return image_.getSprite(); }
    // Back to following the image size (true) or keeping the set size (false).
    void ignoreContentAdaptWithSize(bool follow);

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    ImageView() = default;
    ~ImageView() override = default;

private:
    ImageRenderer image_;
    bool customSize_ = false;
};

}  // namespace engine::ui
