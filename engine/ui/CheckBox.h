#pragma once
// A check box: a box image with a cross image drawn over it while selected (disabled looks
// while not bright). A release inside toggles the selection, after the Ended touch event, and
// then reports the new state to the selection callback; setSelected from code reports nothing.

#include <functional>
#include <string>

#include "engine/ui/ImageRenderer.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class CheckBoxEventType { Selected = 0, Unselected = 1 };

class CheckBox : public Widget {
public:
    using SelectionCallback = std::function<void(Ref* sender, CheckBoxEventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& box, const std::string& cross,
                            const std::string& boxDisabled = "",
                            const std::string& crossDisabled = "");
    bool init() override;

    void loadTextures(const std::string& box, const std::string& cross,
                      const std::string& boxDisabled = "", const std::string& crossDisabled = "");
    void setSelected(bool selected) { selected_ = selected; }
    bool isSelected() const { return selected_; }
    void addEventListener(SelectionCallback callback) { selectionCallback_ = std::move(callback); }

    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const Affine& transform) override;

protected:
    ENGINE_CREATABLE;
    CheckBox() = default;
    ~CheckBox() override = default;
    void onReleasedInside() override;

private:
    ImageRenderer box_, cross_, boxDisabled_, crossDisabled_;
    bool selected_ = false;
    bool customSize_ = false;
    SelectionCallback selectionCallback_;
};

}  // namespace engine::ui
