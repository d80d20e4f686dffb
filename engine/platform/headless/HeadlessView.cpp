/*
 * Sets up a view that renders offscreen and reports no input. Creation fixes the frame size and
 * makes the renderer, and each poll then passes on a changed design size.
 */
#include "engine/platform/headless/HeadlessView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/sdl/SdlRenderer.h"

namespace engine {

namespace {

constexpr Size kDefaultFrame{1334, 750};

}  // namespace

HeadlessView::HeadlessView() = default;
HeadlessView::~HeadlessView() = default;

HeadlessView* HeadlessView::create(const std::string& title, const Rect& rect, float frameZoom) {
    return makeAutoreleased<HeadlessView>(title, rect, frameZoom);
}

bool HeadlessView::init(const std::string& title, const Rect& rect, float frameZoom) {
    title_ = title;
    frameZoom_ = frameZoom > 0 ? frameZoom : 1.0f;
    Size frame(std::round(rect.size.width * frameZoom_), std::round(rect.size.height * frameZoom_));
    // One side under a pixel replaces both, without the zoom: 0 x 600 gives 1334 x 750.
    if (frame.width < 1 || frame.height < 1) frame = kDefaultFrame;
    frameSize_ = frame;
    renderer_ = SdlRenderer::createOffscreen(int(frame.width), int(frame.height));
    // Init still succeeds, so getRenderer may return null.
    if (!renderer_) log("HeadlessView: no offscreen renderer; frames are not drawn");
    // Gives the renderer its design size before the first frame.
    pollEvents();
    return true;
}

Renderer* HeadlessView::getRenderer() { return renderer_.get(); }

bool HeadlessView::pollEvents() {
    if (renderer_ && !(renderer_->getDesignSize() == designSize_)) renderer_->setDesignSize(designSize_);
    return true;
}

}  // namespace engine
