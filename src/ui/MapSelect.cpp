/*
 * Holds the map screen's shared choices and, as its move onward, loads MAP_SELECT with an empty
 * value.
 */
#include "ui/MapSelect.h"

#include "app/SceneLoader.h"

int MapSelect::mode = 2;
int MapSelect::areaId = 0;

void MapSelect::toNextMap() {
    SceneLoader::loadScene(MAP_SELECT, engine::Value());
}
