/*
 * Holds the single MapRoute behind get() and install(), built empty on first use.
 */
#include "ui/MapRoute.h"

#include <utility>

namespace {

MapRoute& route() {
    static MapRoute installed;
    return installed;
}

}  // namespace

const MapRoute& MapRoute::get() {
    return route();
}

void MapRoute::install(MapRoute next) {
    route() = std::move(next);
}
