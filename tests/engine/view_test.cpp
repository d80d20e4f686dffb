// Views: the window-to-design mapping, the translation of SDL events into engine input, the
// window view under SDL's dummy video driver, and the view factory.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/Runtime.h"
#include "engine/app/View.h"
#include "engine/event/EventHub.h"
#include "engine/platform/headless/HeadlessView.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/platform/sdl/SdlWindowView.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/app/FrameRunner.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

using engine::InputEvent;
using engine::KeyCode;
using engine::Size;
using engine::Vec2;
using Phase = engine::EventHub::TouchPhase;

namespace {

// The expected points below follow from this size: x is multiplied by 1334 / frame width, y by 750
// / frame height, and the scaled y is then taken from 750, because SDL counts y downwards and the
// design counts it upwards. A change here invalidates the literal points in the tables and tests.
const Size kDesign(1334, 750);

// ---- mapping ----

struct MapCase {
    // Serves as the failure text and, through the lambda in the instantiation, as the end of the
    // test's name. GoogleTest therefore needs it unique within the table and made of letters,
    // digits and underscores only.
    const char* label;
    Size frame;
    // In window pixels from the top left corner, while `design` below counts from the bottom left.
    Vec2 pixel;
    Vec2 design;
};

// GoogleTest finds this by argument-dependent lookup and prints the label for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.label; }

class WindowToDesign : public ::testing::TestWithParam<MapCase> {};

TEST_P(WindowToDesign, StretchesEachAxisAndFlipsY) {
    const MapCase& c = GetParam();
    Vec2 got = engine::mapWindowToDesign(c.pixel, c.frame, kDesign);
    EXPECT_NEAR(got.x, c.design.x, 1e-3) << c.label;
    EXPECT_NEAR(got.y, c.design.y, 1e-3) << c.label;
}

// The rows cover equal, smaller, larger and differently shaped frames. In squashedAxesOnTheirOwn x
// becomes 400 * 1334 / 800 = 667 and y becomes 750 - 150 * 750 / 600 = 562.5, so each axis has its
// own scale. Points outside the frame are not clamped: y 400 in a frame 375 high gives 750 - 800 =
// -50. A 0 by 0 frame has no usable scale, so it counts as 1 and only the flip remains: 750 - 20 =
// 730.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowToDesign,
    ::testing::Values(
        MapCase{"sameSizeTopLeft", {1334, 750}, {0, 0}, {0, 750}},
        MapCase{"sameSizeBottomRight", {1334, 750}, {1334, 750}, {1334, 0}},
        MapCase{"sameSizeInside", {1334, 750}, {100, 700}, {100, 50}},
        MapCase{"halfSize", {667, 375}, {100, 50}, {200, 650}},
        MapCase{"halfSizeCorner", {667, 375}, {667, 375}, {1334, 0}},
        MapCase{"doubleSize", {2668, 1500}, {1334, 1500}, {667, 0}},
        MapCase{"fullHdCentre", {1920, 1080}, {960, 540}, {667, 375}},
        MapCase{"fullHdTopRight", {1920, 1080}, {1920, 0}, {1334, 750}},
        MapCase{"squashedAxesOnTheirOwn", {800, 600}, {400, 150}, {667, 562.5f}},
        MapCase{"portraitWindow", {750, 1334}, {375, 1334}, {667, 0}},
        MapCase{"outsideTheWindowStaysLinear", {667, 375}, {-10, 400}, {-20, -50}},
        MapCase{"emptyFrameMapsOneToOne", {0, 0}, {10, 20}, {10, 730}}),
    [](const ::testing::TestParamInfo<MapCase>& info) { return std::string(info.param.label); });

// This plain test can share the suite name because the parameterised one is registered as
// Table/WindowToDesign.
TEST(WindowToDesign, ViewUsesItsFrameAndDesignSizes) {
    engine::HeadlessView* view = engine::HeadlessView::create("t", engine::Rect(0, 0, 667, 375), 1.0f);
    ASSERT_NE(view, nullptr);
    // The test takes a reference of its own here and gives it back before it drains the pool, so
    // nothing pooled is carried over into the next test.
    view->retain();
    EXPECT_EQ(view->getFrameSize(), Size(667, 375));
    view->setDesignResolution(kDesign, engine::View::Policy::ExactFit);
    // The top right corner of the window: 667 doubles to 1334, and y 0 flips to 750.
    Vec2 p = view->windowToDesign(Vec2(667, 0));
    EXPECT_NEAR(p.x, 1334, 1e-3);
    EXPECT_NEAR(p.y, 750, 1e-3);
    view->release();
    engine::ReleasePool::instance().drain();
}

// ---- SDL event translation ----

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    // SDL puts SDL_TOUCH_MOUSEID here for mouse events it makes up from a finger, which is how a
    // test asks for such an event.
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button mask of the motion event is not filled in, so a drag can only be recognised from a
// press fed earlier.
SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels, so (0.25, 0)
// lands at 0.25 * 1334 = 333.5 across and 750 up.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero `repeat` marks the auto-repeat of a held key. Modifiers are left to the caller, as
// the Alt+Enter case does.
SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// `data1` and `data2` hold the new width and height for SDL_WINDOWEVENT_SIZE_CHANGED; the other
// window events used here leave them at 0.
SDL_Event window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// Feeds hand-made events straight to the translator, with no window or SDL queue. The translator
// remembers held touches and the background state between feed() calls, so the order of calls
// within a test matters; GoogleTest builds a new fixture for each test, which starts that state
// afresh.
class SdlTranslation : public ::testing::Test {
protected:
    // The window is half the design size, so positions double and y flips.
    std::vector<InputEvent> feed(const SDL_Event& e) {
        // A new list for each call, so its size tells how many engine events this one SDL event
        // produced.
        std::vector<InputEvent> out;
        translator.translate(e, Size(667, 375), kDesign, out);
        return out;
    }
    // A failed ASSERT here leaves only this helper, not the test that called it; it keeps the
    // touch fields from being compared on an event of another kind.
    static void expectTouch(const InputEvent& e, Phase phase, int id, Vec2 at) {
        ASSERT_EQ(e.kind, InputEvent::Kind::Touch);
        EXPECT_EQ(e.phase, phase);
        EXPECT_EQ(e.touchId, id);
        EXPECT_NEAR(e.location.x, at.x, 1e-3);
        EXPECT_NEAR(e.location.y, at.y, 1e-3);
    }
    // Reduces events to their kinds, so that one comparison checks both their number and their
    // order.
    static std::vector<InputEvent::Kind> kinds(const std::vector<InputEvent>& events) {
        std::vector<InputEvent::Kind> k;
        for (const InputEvent& e : events) k.push_back(e.kind);
        return k;
    }
    engine::SdlInputTranslator translator;
};

TEST_F(SdlTranslation, LeftMouseButtonIsTouchZeroInDesignCoordinates) {
    auto down = feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    ASSERT_EQ(down.size(), 1u);
    expectTouch(down[0], Phase::Began, 0, {200, 650});
    // The move counts as a touch only because the press came before it. Its y of 375 is the bottom
    // edge: 750 - 375 * 2 = 0.
    auto move = feed(mouseMotion(300, 375));
    ASSERT_EQ(move.size(), 1u);
    expectTouch(move[0], Phase::Moved, 0, {600, 0});
    auto up = feed(mouseButton(SDL_MOUSEBUTTONUP, 667, 0));
    ASSERT_EQ(up.size(), 1u);
    expectTouch(up[0], Phase::Ended, 0, {1334, 750});
    EXPECT_EQ(translator.getActiveTouchCount(), 0);
}

// The order matters: the hovering, stray release and synthetic cases must run while no button is
// held, since after the real press at the end a motion would be a Moved touch.
TEST_F(SdlTranslation, MouseEventsThatAreNotTouchesAreIgnored) {
    EXPECT_TRUE(feed(mouseMotion(10, 10)).empty());                                      // hovering
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT)).empty()); // other button
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 1, 1)).empty());                     // release never pressed
    // Synthetic mouse events made from fingers: the finger events carry those touches.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)).empty());
    EXPECT_TRUE(feed(mouseMotion(2, 2, SDL_TOUCH_MOUSEID)).empty());
    // A second press while down is not a second touch.
    ASSERT_EQ(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)).size(), 1u);
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1)).empty());
}

// Engine ids are independent of SDL's finger ids, which may be any number: 9001 becomes 1 and 42
// becomes 2. Id 0 is left to the mouse, so mouse and fingers can be down together without
// clashing.
TEST_F(SdlTranslation, FingersTakeTheLowestFreeIdFromOne) {
    auto a = feed(finger(SDL_FINGERDOWN, 9001, 0.5f, 0.5f));
    ASSERT_EQ(a.size(), 1u);
    expectTouch(a[0], Phase::Began, 1, {667, 375});
    // The fraction (0, 1) is the bottom left corner of the window, which is the design's origin.
    auto b = feed(finger(SDL_FINGERDOWN, 42, 0.0f, 1.0f));
    ASSERT_EQ(b.size(), 1u);
    expectTouch(b[0], Phase::Began, 2, {0, 0});
    auto moveA = feed(finger(SDL_FINGERMOTION, 9001, 0.25f, 0.0f));
    ASSERT_EQ(moveA.size(), 1u);
    expectTouch(moveA[0], Phase::Moved, 1, {333.5f, 750});
    auto upA = feed(finger(SDL_FINGERUP, 9001, 0.25f, 0.0f));
    ASSERT_EQ(upA.size(), 1u);
    expectTouch(upA[0], Phase::Ended, 1, {333.5f, 750});
    // Id 1 is free again; id 2 is still held.
    auto c = feed(finger(SDL_FINGERDOWN, 7, 1.0f, 0.0f));
    ASSERT_EQ(c.size(), 1u);
    expectTouch(c[0], Phase::Began, 1, {1334, 750});
    // The two still held are SDL finger 42 under id 2 and finger 7 under the reused id 1.
    EXPECT_EQ(translator.getActiveTouchCount(), 2);
    // A finger that never went down here is ignored.
    EXPECT_TRUE(feed(finger(SDL_FINGERMOTION, 555, 0.1f, 0.1f)).empty());
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 555, 0.1f, 0.1f)).empty());
}

struct KeyCase {
    SDL_Keycode sym;
    KeyCode code;
};

TEST_F(SdlTranslation, KeysMapToEngineCodes) {
    const KeyCase cases[] = {
        {SDLK_ESCAPE, KeyCode::Back}, {SDLK_AC_BACK, KeyCode::Back}, {SDLK_MENU, KeyCode::Menu},
        {SDLK_1, KeyCode::Digit1},    {SDLK_2, KeyCode::Digit2},     {SDLK_0, KeyCode::Digit0},
        {SDLK_9, KeyCode::Digit9},    {SDLK_RETURN, KeyCode::Enter}, {SDLK_SPACE, KeyCode::Space},
        {SDLK_LEFT, KeyCode::Left},   {SDLK_DOWN, KeyCode::Down},
    };
    for (const KeyCase& c : cases) {
        auto down = feed(key(SDL_KEYDOWN, c.sym));
        auto up = feed(key(SDL_KEYUP, c.sym));
        // Exactly one event must exist before element 0 is read. The streamed value is SDL's
        // number for the key, which tells the failing row.
        ASSERT_EQ(down.size(), 1u) << c.sym;
        ASSERT_EQ(up.size(), 1u) << c.sym;
        EXPECT_EQ(down[0].key, c.code) << c.sym;
        EXPECT_TRUE(down[0].pressed);
        EXPECT_EQ(up[0].key, c.code) << c.sym;
        EXPECT_FALSE(up[0].pressed);
    }
    // The numbers the game compares.
    EXPECT_EQ(int(engine::keyCodeForSdlKey(SDLK_ESCAPE)), 6);
    EXPECT_EQ(int(engine::keyCodeForSdlKey(SDLK_AC_BACK)), 6);
    EXPECT_EQ(int(engine::keyCodeForSdlKey(SDLK_MENU)), 18);
    EXPECT_EQ(int(engine::keyCodeForSdlKey(SDLK_1)), 77);
    EXPECT_EQ(int(engine::keyCodeForSdlKey(SDLK_2)), 78);
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_F7)).empty());               // unknown key
    EXPECT_TRUE(feed(key(SDL_KEYDOWN, SDLK_ESCAPE, 1)).empty());        // auto-repeat
}

TEST_F(SdlTranslation, MinimisingGoesToTheBackgroundOnceAndCancelsTouches) {
    feed(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    feed(finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f));
    // One SDL event yields three engine events: the held touches are cancelled first, mouse before
    // finger, and only then comes EnterBackground. A listener can so drop its touches before the
    // game pauses.
    auto lost = feed(window(SDL_WINDOWEVENT_FOCUS_LOST));
    ASSERT_EQ(lost.size(), 3u);
    // The focus event carries no position, so the cancelled touch reports the place remembered
    // from its press.
    expectTouch(lost[0], Phase::Cancelled, 0, {200, 650});
    expectTouch(lost[1], Phase::Cancelled, 1, {667, 375});
    EXPECT_EQ(lost[2].kind, InputEvent::Kind::EnterBackground);
    // Losing the focus has already moved the game to the background, so minimising afterwards must
    // not report it a second time.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_MINIMIZED)).empty());
    EXPECT_TRUE(translator.isInBackground());
    // The releases of the cancelled touches are not touches any more.
    EXPECT_TRUE(feed(mouseButton(SDL_MOUSEBUTTONUP, 100, 50)).empty());
    EXPECT_TRUE(feed(finger(SDL_FINGERUP, 3, 0.5f, 0.5f)).empty());
    // Focus while still minimised does not bring the game back; restoring does, once.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_FOCUS_GAINED)).empty());
    EXPECT_EQ(kinds(feed(window(SDL_WINDOWEVENT_RESTORED))),
              std::vector<InputEvent::Kind>{InputEvent::Kind::EnterForeground});
    // Regaining focus after the restore is silent, because EnterForeground has already been sent.
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_FOCUS_GAINED)).empty());
    EXPECT_FALSE(translator.isInBackground());
}

TEST_F(SdlTranslation, FocusAloneAndAppEventsMoveToTheBackgroundAndBack) {
    using K = InputEvent::Kind;
    // Without a minimise in between, regaining focus is enough to come back, unlike in the test
    // above.
    EXPECT_EQ(kinds(feed(window(SDL_WINDOWEVENT_FOCUS_LOST))), std::vector<K>{K::EnterBackground});
    EXPECT_EQ(kinds(feed(window(SDL_WINDOWEVENT_FOCUS_GAINED))), std::vector<K>{K::EnterForeground});
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    EXPECT_EQ(kinds(feed(bg)), std::vector<K>{K::EnterBackground});
    EXPECT_TRUE(feed(bg).empty());
    EXPECT_EQ(kinds(feed(fg)), std::vector<K>{K::EnterForeground});
    EXPECT_TRUE(feed(window(SDL_WINDOWEVENT_RESTORED)).empty());  // already in front
}

// The new size is passed on in window pixels, unscaled, because later positions are mapped against
// it. Closing the window and SDL's own quit event end in the same Quit kind.
TEST_F(SdlTranslation, ResizeCloseAndQuit) {
    auto resized = feed(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080));
    ASSERT_EQ(resized.size(), 1u);
    EXPECT_EQ(resized[0].kind, InputEvent::Kind::Resized);
    EXPECT_EQ(resized[0].size, Size(1920, 1080));
    EXPECT_EQ(kinds(feed(window(SDL_WINDOWEVENT_CLOSE))), std::vector<InputEvent::Kind>{InputEvent::Kind::Quit});
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(kinds(feed(quit)), std::vector<InputEvent::Kind>{InputEvent::Kind::Quit});
}

// ---- the window view under the dummy video driver ----

class RecordingApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    // Callback names in order of arrival, so a comparison catches a missing, doubled or swapped
    // call.
    std::vector<std::string> calls;
};

// Drives the whole path: push() queues an SDL event, pollEvents() takes it from the queue, and the
// results arrive in `log` and `released` through listeners on the runtime's event hub. Nothing is
// recorded until the view is polled.
class WindowView : public ::testing::Test {
protected:
    // The runtime is replaced first so that no listeners from earlier tests remain, and the
    // listeners are added last, once the scene runs. The 0 given to setenv leaves a video driver
    // already chosen in the environment in force.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);
        engine::Runtime::destroyInstance();
        scene_ = engine::Scene::create();
        runtime().runWithScene(scene_);
        engine::FrameRunner(&runtime()).step();  // the scene runs, so its listeners hear
        view_ = engine::SdlWindowView::create("window test", engine::Rect(0, 0, 667, 375), 1.0f);
        ASSERT_NE(view_, nullptr) << "the dummy video driver opens windows";
        view_->retain();
        view_->setDesignResolution(kDesign, engine::View::Policy::ExactFit);
        // Opening a window makes SDL queue events of its own, such as shown or focus. They are
        // thrown away so that the tests see only what they push.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        auto* touches = engine::TouchOneByOneListener::create();
        touches->onTouchBegan = [this](engine::Touch* t) {
            log.push_back({"began", t->getLocation()});
            return true;
        };
        touches->onTouchEnded = [this](engine::Touch* t) { log.push_back({"ended", t->getLocation()}); };
        runtime().getEventHub()->addListener(touches, scene());
        auto* keys = engine::KeyboardListener::create();
        // Only releases are recorded, so a full key stroke leaves one entry.
        keys->onKeyReleased = [this](KeyCode code) { released.push_back(code); };
        runtime().getEventHub()->addListener(keys, scene());
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when SetUp stopped at its ASSERT, in which case there is
        // no view to release.
        if (view_) view_->release();
        engine::Runtime::destroyInstance();
        engine::ReleasePool::instance().drain();
    }
    // Asks for the instance on each call, because destroyInstance() makes an earlier pointer
    // useless.
    engine::Runtime& runtime() { return *engine::Runtime::getInstance(); }
    engine::Scene* scene() { return scene_; }
    // Takes the event by value, as it stamps this window's id on the copy; window, button and key
    // events name the window they belong to. SDL copies the event into its queue, so the local may
    // go away. A result other than 1 means the event was filtered out or failed.
    void push(SDL_Event e) {
        if (e.type == SDL_WINDOWEVENT) e.window.windowID = view_->getWindowId();
        if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) e.button.windowID = view_->getWindowId();
        if (e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) e.key.windowID = view_->getWindowId();
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    struct Seen {
        std::string what;
        Vec2 at;
    };
    // Borrowed: the fixture takes no reference to the scene, unlike `view_`, which it retains and
    // releases.
    engine::Scene* scene_ = nullptr;
    engine::SdlWindowView* view_ = nullptr;
    std::vector<Seen> log;
    std::vector<KeyCode> released;
};

TEST_F(WindowView, PushedEventsReachTheListenersInDesignCoordinates) {
    EXPECT_EQ(view_->getFrameSize(), Size(667, 375));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    push(mouseButton(SDL_MOUSEBUTTONUP, 667, 375));
    push(key(SDL_KEYDOWN, SDLK_ESCAPE));
    push(key(SDL_KEYUP, SDLK_ESCAPE));
    // One poll handles all four queued events in order and returns true while the view stays open.
    EXPECT_TRUE(view_->pollEvents());
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].what, "began");
    EXPECT_NEAR(log[0].at.x, 200, 1e-3);
    EXPECT_NEAR(log[0].at.y, 650, 1e-3);
    EXPECT_EQ(log[1].what, "ended");
    EXPECT_NEAR(log[1].at.x, 1334, 1e-3);
    EXPECT_NEAR(log[1].at.y, 0, 1e-3);
    EXPECT_EQ(released, std::vector<KeyCode>{KeyCode::Back});
}

TEST_F(WindowView, ResizingChangesTheMappingAndTheRendererFollows) {
    push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1334, 750));
    // Polled before the click is pushed, so the new frame size can be checked by itself. The frame
    // then equals the design, the scale is 1, and the click at y 50 lands at 750 - 50 = 700
    // instead of 650.
    view_->pollEvents();
    EXPECT_EQ(view_->getFrameSize(), Size(1334, 750));
    push(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50));
    view_->pollEvents();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NEAR(log[0].at.x, 100, 1e-3);
    EXPECT_NEAR(log[0].at.y, 700, 1e-3);
    ASSERT_NE(view_->getSdlRenderer(), nullptr);
    // Resizing the window changes the mapping but leaves the renderer's design size as it was.
    EXPECT_EQ(view_->getSdlRenderer()->getDesignSize(), kDesign);
    EXPECT_EQ(view_->getRenderer(), view_->getSdlRenderer());
}

TEST_F(WindowView, MinimiseAndRestoreReachTheApplication) {
    // Must exist before the polls: a constructed application becomes the live instance that
    // receives these callbacks.
    RecordingApp app;
    push(window(SDL_WINDOWEVENT_MINIMIZED));
    view_->pollEvents();
    push(window(SDL_WINDOWEVENT_RESTORED));
    view_->pollEvents();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"background", "foreground"}));
}

TEST_F(WindowView, QuitClosesTheView) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(view_->pollEvents());
    EXPECT_FALSE(view_->isOpen());
}

TEST_F(WindowView, F11AndAltEnterToggleFullScreenAndTouchesFollowTheNewFrame) {
    push(key(SDL_KEYDOWN, SDLK_F11));
    push(key(SDL_KEYUP, SDLK_F11));
    view_->pollEvents();
    ASSERT_TRUE(view_->isFullScreen());
    int w = 0, h = 0;
    // The full screen size depends on the video driver's display, so it is asked of SDL rather
    // than written down.
    SDL_GetWindowSize(view_->getWindow(), &w, &h);
    EXPECT_EQ(view_->getFrameSize(), Size(float(w), float(h)));
    // A click at the frame's centre is the design's centre, whatever the screen's size.
    push(mouseButton(SDL_MOUSEBUTTONDOWN, w / 2, h / 2));
    view_->pollEvents();
    ASSERT_EQ(log.size(), 1u);
    // The tolerance is wide because w / 2 is an integer division: for a width of 1023, pixel 511
    // maps to 511 * 1334 / 1023, about 666.35 instead of 667.
    EXPECT_NEAR(log[0].at.x, kDesign.width / 2, 1.5);
    EXPECT_NEAR(log[0].at.y, kDesign.height / 2, 1.5);
    SDL_Event altEnter = key(SDL_KEYDOWN, SDLK_RETURN);
    // The modifier is what turns Return into a toggle; without it the key is an ordinary Enter.
    altEnter.key.keysym.mod = KMOD_LALT;
    push(altEnter);
    // This release carries no Alt, as when Alt is let go first, and still must not reach the game,
    // since its press was taken by the toggle.
    push(key(SDL_KEYUP, SDLK_RETURN));
    view_->pollEvents();
    EXPECT_FALSE(view_->isFullScreen());
    // The toggles reach the game as no key.
    EXPECT_TRUE(released.empty());
}

TEST_F(WindowView, TitleAndFrameSizeReachTheWindow) {
    view_->setTitle("new title");
    EXPECT_STREQ(SDL_GetWindowTitle(view_->getWindow()), "new title");
    view_->setFrameSize(Size(800, 600));
    int w = 0, h = 0;
    // Reads the size from SDL itself, so the test proves that the real window changed and not just
    // the value the view reports.
    SDL_GetWindowSize(view_->getWindow(), &w, &h);
    EXPECT_EQ(w, 800);
    EXPECT_EQ(h, 600);
    EXPECT_EQ(view_->getFrameSize(), Size(800, 600));
}

// ---- factory and application ----

TEST(ViewFactory, DefaultIsAHeadlessViewWithAnOffscreenSurface) {
    // The factory is shared by the whole process; null puts the default back whatever ran before.
    engine::View::setFactory(nullptr);
    engine::View* view = engine::View::create("t", engine::Rect(0, 0, 1334, 750), 1.0f);
    ASSERT_NE(view, nullptr);
    view->retain();
    EXPECT_NE(dynamic_cast<engine::HeadlessView*>(view), nullptr);
    EXPECT_EQ(view->getTitle(), "t");
    EXPECT_EQ(view->getFrameSize(), Size(1334, 750));
    ASSERT_NE(view->getRenderer(), nullptr);
    EXPECT_TRUE(view->getRenderer()->producesPixels());
    EXPECT_TRUE(view->pollEvents());
    view->release();
    engine::ReleasePool::instance().drain();
}

TEST(ViewFactory, AnInstalledFactoryMakesTheViewUntilReset) {
    int calls = 0;
    // Captures the local counter by reference, so the factory must be removed before this test
    // returns.
    engine::View::setFactory([&calls](const std::string& title, const engine::Rect& rect, float zoom) -> engine::View* {
        ++calls;
        EXPECT_EQ(title, "game");
        EXPECT_EQ(rect.size, Size(1334, 750));
        EXPECT_FLOAT_EQ(zoom, 0.5f);
        // Calls the headless class directly; going through View::create() here would enter this
        // factory again.
        return engine::HeadlessView::create(title, rect, zoom);
    });
    engine::View* view = engine::View::create("game", engine::Rect(0, 0, 1334, 750), 0.5f);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size(667, 375));  // the zoom scales the frame
    engine::View::setFactory(nullptr);
    // The view is not needed, only the fact that making it leaves the counter at 1.
    engine::View::create("other", engine::Rect(0, 0, 10, 10), 1.0f);
    EXPECT_EQ(calls, 1);
    engine::ReleasePool::instance().drain();
}

TEST(ApplicationInstance, IsTheLiveApplication) {
    // Holds only if no other test leaves an application alive.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    {
        RecordingApp app;
        EXPECT_EQ(engine::Application::getInstance(), &app);
        // Starts from a fresh runtime, which the next line creates on demand; the application is
        // found all the same, as it does not depend on the runtime.
        engine::Runtime::destroyInstance();
        engine::deliverInputEvent(InputEvent::of(InputEvent::Kind::EnterBackground), *engine::Runtime::getInstance());
        EXPECT_EQ(app.calls, std::vector<std::string>{"background"});
        engine::Runtime::destroyInstance();
    }
    // Leaving the block destroyed the application, and with it the registration.
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

}  // namespace
