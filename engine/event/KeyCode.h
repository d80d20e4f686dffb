#pragma once
// Key codes as the game compares them. Recordings store these numbers: a code once given
// never changes.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,  // also Escape, the Android Back button and a game pad's B
    Menu = 18,
    Enter = 35,
    Left = 26,  // also a game pad's D-pad, as are Right, Up and Down
    Right = 27,
    Up = 28,
    Down = 29,
    F11 = 57,
    Space = 59,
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
    // The letters, A to Z in order.
    A = 124,
    D = 127,
    J = 133,
    K = 134,
    L = 135,
    P = 139,
    S = 142,
    W = 146,
    Z = 149,
    // A game pad's buttons other than B and the D-pad.
    PadA = 200,
    PadX = 202,
    PadY = 203,
    PadStart = 204,
};

// The letter key for 'a' ... 'z' (either case); None for anything else.
constexpr KeyCode letterKey(char letter) {
    if (letter >= 'A' && letter <= 'Z') letter = static_cast<char>(letter - 'A' + 'a');
    if (letter < 'a' || letter > 'z') return KeyCode::None;
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (letter - 'a'));
}

}  // namespace engine
