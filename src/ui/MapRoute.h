#pragma once
// How a window leads back to the map: the map screen sits above the windows, so it registers
// these at start-up. Unset parts read as difficulty 0 and do nothing.

#include <functional>

struct MapRoute {
    // The difficulty the map shows (0 normal, 1 hard).
    std::function<int()> difficulty;
    // The area the map opens on next.
    std::function<void(int areaId)> setArea;
    // Goes on to the next level's map.
    std::function<void()> toNextMap;

    static const MapRoute& get();
    static void install(MapRoute route);
};
