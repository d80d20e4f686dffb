#pragma once
// A progress bar: the part `percent` (0 to 100) of its image, growing from the left edge or
// from the right edge. The content size follows the image unless set (then the image
// stretches, or as a nine-patch keeps its borders).

#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class LoadingBarDirection { Left, Right };

class LoadingBar : public Widget {
public:
    static LoadingBar* create();
    static LoadingBar* create(const std::string& file, float percent = 0);
    static LoadingBar* create(const std::string& file, LoadingBarDirection direction, float percent);
    bool init() override;

    bool loadTexture(const std::string& file);
    const std::string& getTextureFile() const { return image_.getFile(); }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(LoadingBarDirection direction) { direction_ = direction; }
    LoadingBarDirection getDirection() const { return direction_; }
    void setScale9Enabled(bool enabled) { image_.setScale9Enabled(enabled); }
    bool isScale9Enabled() const { return image_.isScale9Enabled(); }
    void setCapInsets(const Insets& insets) { image_.setCapInsets(insets); }
    Sprite* getRendererSprite() const { return image_.getSprite(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    LoadingBar() = default;
    ~LoadingBar() override = default;

private:
    ImageRenderer image_;
    float percent_ = 0;
    LoadingBarDirection direction_ = LoadingBarDirection::Left;
    bool customSize_ = false;
};

}  // namespace engine::ui
