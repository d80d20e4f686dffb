#pragma once
// Key codes as the game compares them.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,  // also Escape and the Android Back button
    Menu = 18,
    Enter = 35,
    Space = 59,
    Left = 26,
    Right = 27,
    Up = 28,
    Down = 29,
    Digit0 = 76,
    Digit1 = 77,
    Digit2 = 78,
    Digit3 = 79,
    Digit4 = 80,
    Digit5 = 81,
    Digit6 = 82,
    Digit7 = 83,
    Digit8 = 84,
    Digit9 = 85,
};

}  // namespace engine
