#pragma once
// What the battle's windows need of the map screen until the screen itself is built: the
// difficulty shown, the area it opens on, and the move on to the next level.

class MapSelect {
  public:
    MapSelect() = delete;

    // The difficulty shown: 0 normal, 1 hard; 2 until the player has chosen (read as normal).
    static int mode;
    // The area the map screen opens on.
    static int areaId;
    // The difficulty `mode` stands for.
    static int difficulty() { return mode == 1 ? 1 : 0; }
    // Moves the map screen on to the next level; for now, shows the map screen.
    static void toNextMap();
};
