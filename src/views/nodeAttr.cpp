/*
 * Fills in one ring place from the factory's arguments; opacity and scale stay percentages until
 * the header's accessors convert them.
 */
#include "views/nodeAttr.h"

nodeAttr* nodeAttr::create(int index, int x, int y, int opacity, int scale) {
    return engine::makeAutoreleased<nodeAttr>(index, x, y, opacity, scale);
}

bool nodeAttr::init(int placeIndex, int px, int py, int opacityPercent, int scalePercent) {
    index = placeIndex;
    x = px;
    y = py;
    opacity = opacityPercent;
    scale = scalePercent;
    return true;
}
