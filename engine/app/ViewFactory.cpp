// View::create goes through a replaceable factory so that the game asks for "a view" and the
// program decides what that is: a window on the desktop, a headless surface in tests.

#include "engine/app/View.h"
#include "engine/platform/headless/HeadlessView.h"

namespace engine {

namespace {

View::Factory& factorySlot() {
    static View::Factory factory;
    return factory;
}

}  // namespace

void View::setFactory(Factory factory) { factorySlot() = std::move(factory); }

View* View::create(const std::string& title, const Rect& rect, float frameZoom) {
    if (const Factory& factory = factorySlot()) return factory(title, rect, frameZoom);
    return HeadlessView::create(title, rect, frameZoom);
}

}  // namespace engine
