// Game pads through SDL's game-controller API, driven headless by SDL's virtual joystick: a pad
// plugged in is opened, its buttons come as engine keys (B as Back, the D-pad as the arrows),
// its left stick as a tilt with the dead zone taken out, and a pad pulled out lets go of
// everything it held. Also the keyboard's new keys and the full-screen toggle keys.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/sdl/SdlGamepads.h"
#include "engine/platform/sdl/SdlInput.h"

namespace {

using engine::InputEvent;
using engine::KeyCode;
using engine::SdlGamepads;
using engine::Vec2;

class VirtualPad : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                           SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index_, 0) << SDL_GetError();
        stick_ = SDL_JoystickOpen(index_);
        ASSERT_NE(stick_, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        std::vector<InputEvent> ignored;
        input_.getGamepads().closeAll(ignored);
        if (stick_) SDL_JoystickClose(stick_);
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // Everything SDL has queued, as the window's translator turns it into engine events.
    std::vector<InputEvent> poll() {
        SDL_JoystickUpdate();
        SDL_PumpEvents();
        std::vector<InputEvent> out;
        SDL_Event event;
        while (SDL_PollEvent(&event)) input_.translate(event, {1334, 750}, {1334, 750}, out);
        return out;
    }
    void button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(stick_, b, down ? 1 : 0);
    }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(stick_, a, static_cast<Sint16>(value));
    }

    static std::vector<std::pair<KeyCode, bool>> keysOf(const std::vector<InputEvent>& events) {
        std::vector<std::pair<KeyCode, bool>> keys;
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::Key) keys.emplace_back(e.key, e.pressed);
        return keys;
    }
    static std::vector<Vec2> tiltsOf(const std::vector<InputEvent>& events) {
        std::vector<Vec2> tilts;
        for (const InputEvent& e : events)
            if (e.kind == InputEvent::Kind::Stick) tilts.push_back(e.tilt);
        return tilts;
    }

    engine::SdlInputTranslator input_;
    int index_ = -1;
    SDL_Joystick* stick_ = nullptr;
};

TEST_F(VirtualPad, APlugInOpensThePadAndItsButtonsComeAsEngineKeys) {
    poll();
    ASSERT_EQ(input_.getGamepads().getOpenCount(), 1);
    struct Case {
        SDL_GameControllerButton button;
        KeyCode key;
    };
    const std::vector<Case> cases = {
        {SDL_CONTROLLER_BUTTON_A, KeyCode::PadA},
        {SDL_CONTROLLER_BUTTON_B, KeyCode::Back},
        {SDL_CONTROLLER_BUTTON_X, KeyCode::PadX},
        {SDL_CONTROLLER_BUTTON_Y, KeyCode::PadY},
        {SDL_CONTROLLER_BUTTON_START, KeyCode::PadStart},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, KeyCode::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, KeyCode::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, KeyCode::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, KeyCode::Down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.button));
        button(c.button, true);
        EXPECT_EQ(keysOf(poll()), (std::vector<std::pair<KeyCode, bool>>{{c.key, true}}));
        button(c.button, false);
        EXPECT_EQ(keysOf(poll()), (std::vector<std::pair<KeyCode, bool>>{{c.key, false}}));
    }
    // A button the game does not use says nothing.
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    EXPECT_TRUE(keysOf(poll()).empty());
}

TEST_F(VirtualPad, TheStickTiltsPastItsDeadZoneScaledToTheRim) {
    poll();
    struct Case {
        int x, y;
        Vec2 tilt;
    };
    const float half = (0.5f - SdlGamepads::kDeadZone) / (1 - SdlGamepads::kDeadZone);
    const std::vector<Case> cases = {
        {32767, 0, {1, 0}},                   // full right
        {0, -32767, {0, 1}},                  // full up (SDL's y goes down)
        {16384, 0, {half, 0}},                // half way: a third of the speed past the zone
        {5000, 5000, {0, 0}},                 // inside the dead zone (a length of 0.22)
        {-32768, 0, {-1, 0}},                 // SDL's most negative reading is still the rim
        {23170, 23170, {0.7071f, -0.7071f}},  // a diagonal keeps length 1 and its direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const Vec2 t = SdlGamepads::tiltOf(c.x, c.y);
        EXPECT_NEAR(t.x, c.tilt.x, 1e-3);
        EXPECT_NEAR(t.y, c.tilt.y, 1e-3);
    }
    // Through the pad: one event per change, (0, 0) once the stick is let go.
    axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    std::vector<Vec2> tilts = tiltsOf(poll());
    ASSERT_EQ(tilts.size(), 1u);
    EXPECT_FLOAT_EQ(tilts[0].x, 1);
    axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    tilts = tiltsOf(poll());
    ASSERT_EQ(tilts.size(), 1u);
    EXPECT_FLOAT_EQ(tilts[0].x, 0);
    // The right stick steers nothing.
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    EXPECT_TRUE(tiltsOf(poll()).empty());
}

TEST_F(VirtualPad, APadPulledOutLetsGoOfWhatItHeldAndOneComingBackWorks) {
    poll();
    button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);
    poll();
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    ASSERT_EQ(SDL_JoystickDetachVirtual(index_), 0);
    index_ = -1;
    const std::vector<InputEvent> out = poll();
    EXPECT_EQ(keysOf(out), (std::vector<std::pair<KeyCode, bool>>{{KeyCode::Right, false}}));
    ASSERT_EQ(tiltsOf(out).size(), 1u);
    EXPECT_FLOAT_EQ(tiltsOf(out)[0].y, 0);
    EXPECT_EQ(input_.getGamepads().getOpenCount(), 0);

    index_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index_, 0);
    stick_ = SDL_JoystickOpen(index_);
    poll();
    EXPECT_EQ(input_.getGamepads().getOpenCount(), 1);
    button(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(keysOf(poll()), (std::vector<std::pair<KeyCode, bool>>{{KeyCode::PadStart, true}}));
}

// ---- the keyboard ------------------------------------------------------------------------------

SDL_Event keyEvent(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

TEST(KeyboardKeys, LettersAndTheRecordedCodesMapAsTheGameComparesThem) {
    struct Case {
        SDL_Keycode sym;
        int code;
    };
    // The arrows keep the codes recordings already carry.
    const std::vector<Case> cases = {
        {SDLK_LEFT, 26}, {SDLK_RIGHT, 27}, {SDLK_UP, 28},    {SDLK_DOWN, 29},
        {SDLK_a, 124},   {SDLK_d, 127},    {SDLK_j, 133},    {SDLK_k, 134},
        {SDLK_l, 135},   {SDLK_p, 139},    {SDLK_s, 142},    {SDLK_w, 146},
        {SDLK_z, 149},   {SDLK_ESCAPE, 6}, {SDLK_SPACE, 59}, {SDLK_F1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(engine::keyCodeForSdlKey(c.sym)), c.code)
            << SDL_GetKeyName(c.sym);
    EXPECT_EQ(engine::letterKey('J'), KeyCode::J);
    EXPECT_EQ(engine::letterKey('1'), KeyCode::None);
}

TEST(KeyboardKeys, F11AndAltEnterToggleFullScreenAndReachTheGameAsNoKey) {
    engine::SdlInputTranslator input;
    struct Case {
        SDL_Keycode sym;
        Uint16 mod;
        bool toggles;
    };
    const std::vector<Case> cases = {{SDLK_F11, KMOD_NONE, true},
                                     {SDLK_RETURN, KMOD_LALT, true},
                                     {SDLK_RETURN, KMOD_NONE, false},
                                     {SDLK_KP_ENTER, KMOD_RALT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        std::vector<InputEvent> out;
        input.translate(keyEvent(SDL_KEYDOWN, c.sym, c.mod), {1334, 750}, {1334, 750}, out);
        // Alt let go before the key: its release is still the toggle's.
        input.translate(keyEvent(SDL_KEYUP, c.sym), {1334, 750}, {1334, 750}, out);
        int toggles = 0, keys = 0;
        for (const InputEvent& e : out) {
            toggles += e.kind == InputEvent::Kind::FullScreen;
            keys += e.kind == InputEvent::Kind::Key;
        }
        EXPECT_EQ(toggles, c.toggles ? 1 : 0);
        EXPECT_EQ(keys, c.toggles ? 0 : 2);
    }
}

}  // namespace
