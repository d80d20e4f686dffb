#pragma once
// The game's screens by number. Values without a screen of their own (8, 11, any other)
// show an empty scene.

enum SceneDef : int {
    LOADING = 1,
    BATTLE = 2,
    MAIN = 3,
    MAP_SELECT = 4,
    ROLE_SKILL = 5,
    ROLE_INFO = 6,
    ROLE_LEVEL_UP = 7,
    RUNES = 9,
    BATTLE_PREPARE = 10,
    WEAPON = 12,
};

// The screen shown first after launch.
inline constexpr SceneDef START_SCENE = LOADING;
