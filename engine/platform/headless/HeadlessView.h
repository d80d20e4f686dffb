#pragma once
// A view with no window: draws into an offscreen software surface of the frame size
// (1334 x 750 unless told otherwise) and takes no input of its own. Headless runs and
// tests use it; it is what View::create makes by default.

#include <memory>
#include <string>

#include "engine/app/View.h"

namespace engine {

class SdlRenderer;

class HeadlessView : public View {
public:
    static HeadlessView* create(const std::string& title, const Rect& rect, float frameZoom);
    bool init(const std::string& title, const Rect& rect, float frameZoom);

    Renderer* getRenderer() override;
    // Keeps the renderer's design area in step with the view's; there are no events.
    bool pollEvents() override;

protected:
    ENGINE_CREATABLE;
    HeadlessView();
    ~HeadlessView() override;

private:
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
