#include "engine/app/View.h"

#include "engine/base/Log.h"

namespace engine {

void View::setDesignResolution(const Size& size, Policy policy) {
    (void)policy;  // exact fit is the only policy
    if (size.width <= 0 || size.height <= 0) {
        log("View::setDesignResolution: ignoring the empty size %gx%g", size.width, size.height);
        return;
    }
    designSize_ = size;
}

Vec2 View::windowToDesign(const Vec2& pixel) const {
    return mapWindowToDesign(pixel, frameSize_, designSize_);
}

Vec2 mapWindowToDesign(const Vec2& pixel, const Size& frameSize, const Size& designSize) {
    // A frame with no area maps one to one rather than dividing by zero.
    const float sx = frameSize.width > 0 ? designSize.width / frameSize.width : 1.0f;
    const float sy = frameSize.height > 0 ? designSize.height / frameSize.height : 1.0f;
    return {pixel.x * sx, designSize.height - pixel.y * sy};
}

}  // namespace engine
