#pragma once
// A text widget over a bitmap-font (".fnt") label; the content size follows the text. With a
// missing font the text is kept (getString still answers) and nothing is drawn.

#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class BitmapText : public Widget {
public:
    static BitmapText* create();
    static BitmapText* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return fntFile_; }
    Label* getLabel() const { return label_.get(); }

    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    BitmapText() = default;
    ~BitmapText() override = default;

private:
    void refit();

    std::string text_, fntFile_;
    RefPtr<Label> label_;
};

}  // namespace engine::ui
