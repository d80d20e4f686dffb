// UI widgets driven by touches through the event hub and frames through the runtime: touch
// events and where a release ends them, swallowing, hit tests through transforms, hidden
// ancestors and scroll-view clips, scrolling by drag, check boxes, loading bars, nine-patch
// pictures, button looks and text entry.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/platform/InputEvent.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextInput.h"
#include "support/RecordingRenderer.h"

namespace {

using engine::Color4B;
using engine::FrameRunner;
using engine::Node;
using engine::Rect;
using engine::Runtime;
using engine::Scene;
using engine::Size;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::TouchEventType;
using Events = std::vector<TouchEventType>;
using Kind = bwtest::RecordingRenderer::Kind;

// Used as both window and design size when SDL events are translated, so x stays as it is and y is
// merely flipped. Most tests skip SDL: a FrameRunner sends touches in design coordinates to the
// widgets of a running scene, and listeners collect the events to compare. Drawing tests attach a
// recording renderer for one frame and read back its calls.
const Size kWindow(1334, 750);
constexpr TouchEventType kBegan = TouchEventType::Began;
constexpr TouchEventType kMoved = TouchEventType::Moved;
constexpr TouchEventType kEnded = TouchEventType::Ended;
constexpr TouchEventType kCanceled = TouchEventType::Canceled;

// ---- a PNG of one colour, written without compression (stored deflate blocks) ----

uint32_t crc32(const std::string& bytes) {
    // The CRC-32 that PNG asks for: the register starts as all ones, bits are taken lowest first
    // and the result is inverted at the end.
    uint32_t crc = 0xFFFFFFFFu;
    // Read as unsigned, because a signed char above 0x7F would be sign-extended and disturb the
    // upper bits of the register.
    for (unsigned char b : bytes) {
        crc ^= b;
        // The subtraction turns the low bit into a mask without a branch: 1 gives 0xFFFFFFFF and
        // lets the polynomial through, 0 gives 0 and leaves a plain shift.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its numbers with the highest byte first, so 40 is written as 00 00 00 28 in hex. The
// shift counter must be signed, since the loop ends when it falls to -8.
void putBig32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(char((v >> shift) & 0xFF));
}

// A chunk is length, type, data and checksum. The length counts the data alone, while the checksum
// covers type and data, which is why the two are joined first. An empty IEND therefore has length
// 0 but still a checksum. Exactly four characters of the type are read.
std::string pngChunk(const char* type, const std::string& data) {
    std::string body = std::string(type, 4) + data;
    std::string out;
    putBig32(out, uint32_t(data.size()));
    out += body;
    putBig32(out, crc32(body));
    return out;
}

// Builds the pixel rows, wraps them in a zlib stream and writes the three chunks a minimal PNG
// needs. The same name writes the same file again, so tests with different pictures need different
// names.
std::string writePng(const std::string& name, int width, int height, Color4B color) {
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < width; ++x) raw += std::string{char(color.r), char(color.g), char(color.b), char(color.a)};
    }
    // The two zlib header bytes: deflate with a 32 KB window, marked as fastest compression. Read
    // as one big-endian number they must be divisible by 31, and 0x7801 = 30721 = 31 * 991.
    std::string zlib = "\x78\x01";
    // A stored block has a 16-bit length, so longer data is split every 65535 bytes. The test for
    // 0 writes one block even for an empty picture, because the stream needs a final block. A 40 x
    // 10 picture has 10 * (1 + 160) = 1610 bytes and fits in one.
    for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        // The lowest bit marks the last block and the two bits above it are 0 for "stored". The
        // rest pads to a whole byte.
        zlib.push_back(at + n >= raw.size() ? 1 : 0);
        // The length and its complement go low byte first, unlike the other numbers in the file. A
        // decoder compares the two and rejects the block if they don't match.
        zlib += std::string{char(n & 0xFF), char(n >> 8), char(~n & 0xFF), char((~n >> 8) & 0xFF)};
        zlib += raw.substr(at, n);
    }
    // Adler-32 over the uncompressed bytes: a is 1 plus their sum, b is the sum of all the values
    // a takes, both modulo 65521. A single zero byte gives a = 1 and b = 1, so 0x00010001.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(zlib, (b << 16) | a);
    std::string header;
    putBig32(header, uint32_t(width));
    putBig32(header, uint32_t(height));
    // The brace list makes a string of exactly five bytes, zeros included. The last three choose
    // deflate, the standard filters and no interlacing.
    header += std::string{8, 6, 0, 0, 0};  // 8 bits, RGBA
    const std::string path = ::testing::TempDir() + name;
    // The signature is given with its length, 8. The stream is a temporary that closes at the end
    // of this statement, so the file is complete when the path is returned.
    std::ofstream(path, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << pngChunk("IHDR", header)
                                          << pngChunk("IDAT", zlib) << pngChunk("IEND", "");
    return path;
}

// ---- fixture ----

class WidgetsTest : public ::testing::Test {
protected:
    // The step after runWithScene() gets the scene running; its listeners hear touches from then
    // on.
    void SetUp() override {
        scene_ = Scene::create();
        Runtime::getInstance()->runWithScene(scene_);
        runner_.step();
    }
    // The renderer is a member of this fixture, so the runtime must let go of it before it is
    // destroyed. The texture cache outlives a test, so it is emptied to keep one test's pictures
    // out of the next.
    void TearDown() override {
        Runtime::getInstance()->setRenderer(nullptr);
        Runtime::destroyInstance();
        engine::TextureCache::instance().removeAll();
    }

    // A button without images: its rectangle is `size` around `centre` (anchor in the middle).
    Button* addButton(Vec2 centre, Size size, Node* parent = nullptr, Events* events = nullptr) {
        Button* button = Button::create();
        button->setContentSize(size);
        button->setPosition(centre);
        (parent ? parent : scene_)->addChild(button);
        if (events) {
            // The listener keeps the bare pointer, so the vector must live at least as long as the
            // button can be touched. Tests that declare it inside a loop remove the button before
            // the round ends.
            button->addTouchEventListener([events](engine::Ref*, TouchEventType type) { events->push_back(type); });
        }
        return button;
    }

    void tap(Vec2 p) { runner_.tap(p); }

    // Draws one frame into the recorder.
    void drawFrame() {
        // The recorder is attached for this one step, so frames run by taps and drags leave
        // nothing in it.
        Runtime::getInstance()->setRenderer(&renderer_);
        runner_.step();
        Runtime::getInstance()->setRenderer(nullptr);
    }

    Scene* scene_ = nullptr;
    FrameRunner runner_;
    bwtest::RecordingRenderer renderer_;
};

// ---- touch events ----

TEST_F(WidgetsTest, ReleaseInsideEndsAndReleaseOutsideCancels) {
    const Vec2 centre(200, 200);  // the button spans 150..250 x 175..225
    // The edge point is the bottom-right corner of the rectangle, so both borders count as inside.
    const Vec2 inside(240, 220), outside(300, 200), edge(250, 175);
    struct Case {
        const char* name;
        // The first point is the press and the last the release. Two points therefore make a tap
        // with no move: the loop below starts at 1 and stops before the last index.
        std::vector<Vec2> path;  // began, moves..., ended
        Events expected;
    };
    const Case cases[] = {
        {"tap inside", {inside, inside}, {kBegan, kEnded}},
        {"tap on the edge", {edge, edge}, {kBegan, kEnded}},
        {"slide out and release outside", {inside, outside, outside}, {kBegan, kMoved, kCanceled}},
        {"slide out and back in", {inside, outside, inside, inside}, {kBegan, kMoved, kMoved, kEnded}},
        {"press outside", {outside, inside, inside}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        Button* button = addButton(centre, Size(100, 50), nullptr, &events);
        runner_.touchBegan(c.path.front());
        // Events are present exactly when the press was taken, so the same checks serve the "press
        // outside" case too.
        EXPECT_EQ(button->isHighlighted(), !events.empty());
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            runner_.touchMoved(c.path[i]);
            // Without a claimed press no move is recorded, and the position keeps its default.
            EXPECT_EQ(button->getTouchMovePosition(), events.empty() ? Vec2() : c.path[i]);
            // The highlight follows the finger: it goes off when the finger slides out and comes
            // back when it returns.
            EXPECT_EQ(button->isHighlighted(), !events.empty() && button->isTouchInside(c.path[i]));
            runner_.step();
        }
        runner_.touchEnded(c.path.back());
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(button->isHighlighted());
        // The cases share one place on the screen, so an old button left here would compete for
        // the next case's touch.
        button->removeFromParent();
    }
}

// The cancel comes at a point inside the button, where a release would have given Ended.
TEST_F(WidgetsTest, ATouchTheSystemCancelsIsCanceled) {
    Events events;
    addButton({200, 200}, {100, 50}, nullptr, &events);
    runner_.touchBegan({200, 200});
    runner_.touchCancelled({200, 200});
    EXPECT_EQ(events, (Events{kBegan, kCanceled}));
}

// The button lies in front of a larger catcher and each tap must reach exactly one of them. That
// shows both that a disabled or hidden button stays silent and that it does not swallow the touch
// meant for what lies behind.
TEST_F(WidgetsTest, TouchOffHiddenOrNotRunningWidgetsTakeNothing) {
    struct Case {
        const char* name;
        // Lambdas without captures convert to a plain function pointer, so the table needs no
        // std::function.
        void (*prepare)(Button* button, Node* holder);
        bool takes;
    };
    const Case cases[] = {
        {"plain", [](Button*, Node*) {}, true},
        {"greyed only: bright is a look", [](Button* b, Node*) { b->setBright(false); }, true},
        {"touch off", [](Button* b, Node*) { b->setTouchEnabled(false); }, false},
        {"touch off and on again", [](Button* b, Node*) { b->setTouchEnabled(false); b->setTouchEnabled(true); }, true},
        {"hidden", [](Button* b, Node*) { b->setVisible(false); }, false},
        {"hidden ancestor", [](Button*, Node* holder) { holder->setVisible(false); }, false},
        {"hidden ancestor shown again", [](Button*, Node* holder) { holder->setVisible(false); holder->setVisible(true); }, true},
        {"scaled to nothing", [](Button*, Node* holder) { holder->setScale(0); }, false},
        {"removed from the scene", [](Button*, Node* holder) { holder->removeFromParent(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Behind: a catcher that sees whatever the button lets through.
        Events behind, events;
        Button* catcher = addButton({200, 200}, {400, 400}, nullptr, &behind);
        // This extra level can be removed the same way in each case, even after a case has already
        // taken the holder out.
        Node* outer = Node::create();
        scene_->addChild(outer, 1);
        Node* holder = Node::create();
        outer->addChild(holder);
        // Keeps the holder alive in the case that removes it from its parent, so the button below
        // it remains while the tap is checked.
        engine::RefPtr<Node> keep(holder);
        Button* button = addButton({200, 200}, {100, 50}, holder, &events);
        c.prepare(button, holder);
        tap({200, 200});
        EXPECT_EQ(events, c.takes ? Events({kBegan, kEnded}) : Events{});
        EXPECT_EQ(behind, c.takes ? Events{} : Events({kBegan, kEnded}));
        catcher->removeFromParent();
        outer->removeFromParent();
    }
}

// Three listeners compete for a touch: the front button, the back one and the scene's own
// listener. A widget that takes a touch normally stops it there, so the scene hears just the tap
// that meets no widget.
TEST_F(WidgetsTest, FrontWidgetsSwallowTouchesUnlessTheyLetThemThrough) {
    Events back, front;
    std::vector<int> sceneTouches;
    auto* all = engine::TouchAllAtOnceListener::create();
    all->onTouchesBegan = [&](const std::vector<engine::Touch*>& t) { sceneTouches.push_back(t.front()->getId()); };
    Runtime::getInstance()->getEventHub()->addListener(all, scene_);

    addButton({200, 200}, {200, 200}, nullptr, &back);
    Button* top = addButton({200, 200}, {100, 100}, nullptr, &front);
    // Puts it in front by z-order. It spans 150..250 and the back button 100..300 on both axes, so
    // x = 280 is over the back button alone.
    top->setLocalZOrder(2);

    tap({200, 200});
    EXPECT_EQ(front, (Events{kBegan, kEnded}));
    EXPECT_TRUE(back.empty());
    EXPECT_TRUE(sceneTouches.empty());

    tap({280, 200});  // only the back button is there
    EXPECT_EQ(back, (Events{kBegan, kEnded}));
    EXPECT_TRUE(sceneTouches.empty());

    tap({600, 600});  // no widget: the scene's own listener hears it
    EXPECT_EQ(sceneTouches.size(), 1u);

    front.clear();
    back.clear();
    // The front button still gets the full touch, but it now travels on to the back one as well.
    top->setSwallowTouches(false);
    tap({200, 200});
    EXPECT_EQ(front, (Events{kBegan, kEnded}));
    EXPECT_EQ(back, (Events{kBegan, kEnded}));
}

// The point is taken back through the parents' transforms into the button's own space. At scale 2
// around (400, 300) the button covers 300..500 x 250..350, so (490, 345) hits. At 0.5 it covers
// 375..425 across, so x = 440 misses. Turned by 90 degrees it covers 375..425 x 250..350. At scale
// 0 there is no way back from a point, so even the holder's own position must miss.
TEST_F(WidgetsTest, HitTestsFollowEveryTransform) {
    struct Case {
        const char* name;
        Vec2 holderPosition;
        float holderScale, holderRotation;
        Vec2 anchor;
        Vec2 point;
        bool hit;
    };
    // The button: 100 x 50 at (0, 0) of a holder node.
    const Case cases[] = {
        {"centred anchor, inside", {400, 300}, 1, 0, {0.5f, 0.5f}, {440, 320}, true},
        {"centred anchor, above", {400, 300}, 1, 0, {0.5f, 0.5f}, {400, 330}, false},
        {"bottom-left anchor", {400, 300}, 1, 0, {0, 0}, {490, 345}, true},
        {"bottom-left anchor, left of it", {400, 300}, 1, 0, {0, 0}, {395, 310}, false},
        {"holder scaled 2", {400, 300}, 2, 0, {0.5f, 0.5f}, {490, 345}, true},
        {"holder scaled 0.5", {400, 300}, 0.5f, 0, {0.5f, 0.5f}, {440, 300}, false},
        // Clockwise 90 degrees: the button stands upright, 50 wide and 100 high.
        {"holder rotated, along the long side", {400, 300}, 1, 90, {0.5f, 0.5f}, {400, 345}, true},
        {"holder rotated, where it used to be", {400, 300}, 1, 90, {0.5f, 0.5f}, {445, 300}, false},
        // A window scaling in from 0 takes no touches while it has no size.
        {"holder scaled to nothing", {40, 20}, 0, 0, {0, 0}, {40, 20}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Events events;
        Node* holder = Node::create();
        holder->setPosition(c.holderPosition);
        holder->setScale(c.holderScale);
        holder->setRotation(c.holderRotation);
        scene_->addChild(holder);
        Button* button = addButton({0, 0}, {100, 50}, holder, &events);
        button->setAnchorPoint(c.anchor);
        tap(c.point);
        // A tap sent through the hub and the direct question to the button must give the same
        // answer.
        EXPECT_EQ(!events.empty(), c.hit);
        EXPECT_EQ(button->isTouchInside(c.point), c.hit);
        holder->removeFromParent();
    }
}

// Leaving the scene drops the half-finished touch without reporting a cancel, so the first press
// stands alone in the list and the later tap adds Began and Ended. If the pressed state survived
// the removal, the button could stay highlighted or refuse the next touch.
TEST_F(WidgetsTest, AWidgetTakenOutInTheMiddleOfATouchTakesTheNextOne) {
    Events events;
    Button* button = addButton({200, 200}, {100, 50}, nullptr, &events);
    // Removal takes away the parent's reference; this one keeps the button alive until it is added
    // again.
    engine::RefPtr<Button> keep(button);
    struct Case {
        const char* name;
        bool cleanup;
    };
    // Both ways of removal are tried, since they may treat the button's listeners differently,
    // while the result for the next touch has to be the same.
    for (const Case& c : {Case{"moved elsewhere", false}, Case{"removed with clean-up", true}}) {
        SCOPED_TRACE(c.name);
        events.clear();
        runner_.touchBegan({200, 200});
        button->removeFromParentAndCleanup(c.cleanup);
        scene_->addChild(button);
        runner_.touchEnded({200, 200});  // the hub no longer reports this touch to the button
        EXPECT_FALSE(button->isHighlighted());
        tap({200, 200});
        EXPECT_EQ(events, (Events{kBegan, kBegan, kEnded}));
    }
}

// The button is destroyed by reset() when the hub it was registered with is already gone, so its
// destructor must not depend on one. The test needs the runtime gone in the middle, so it builds
// its own scene instead of using the fixture.
TEST(WidgetLifetimeTest, AWidgetMayOutliveTheRuntime) {
    Scene* scene = Scene::create();
    Runtime::getInstance()->runWithScene(scene);
    FrameRunner().step();
    engine::RefPtr<Button> button(Button::create());
    scene->addChild(button.get());
    Runtime::destroyInstance();  // tears the hub down while the button is held here
    EXPECT_TRUE(button->isTouchEnabled());
    button.reset();
}

// ---- scroll view ----

class ScrollViewTest : public WidgetsTest {
protected:
    // The base class goes first because the scene it creates is needed here.
    void SetUp() override {
        WidgetsTest::SetUp();
        // A 200 x 100 window at (100, 100) onto a 200 x 400 column, showing its top.
        view_ = engine::ui::ScrollView::create();
        view_->setContentSize({200, 100});
        view_->setPosition(100, 100);
        // With 400 of content in a window of 100, the inner container's y runs from 100 - 400 =
        // -300, which shows the top, up to 0, which shows the bottom.
        view_->setInnerContainerSize({200, 400});
        scene_->addChild(view_);
    }
    engine::ui::ScrollView* view_ = nullptr;
};

// An item's screen y is 100 for the view, plus the container's y, plus its own y. At the top that
// gives 100 - 300 + 350 = 150 for the upper button and 100 - 300 + 50 = -150 for the lower. After
// the jump to the bottom the lower one sits at 100 + 0 + 50 = 150, so the same tap now reaches it.
TEST_F(ScrollViewTest, ItemsScrolledOutOfTheWindowTakeNoTouches) {
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -300));
    Events top, low;
    // Inner coordinates: the top row shows, the one at y 50 lies 250 below the window.
    addButton({100, 350}, {80, 40}, view_, &top);
    Button* lowButton = addButton({100, 50}, {80, 40}, view_, &low);
    // Children added to the view really go into the inner container, and the count must be of
    // these items and not of the container itself.
    EXPECT_EQ(view_->getChildrenCount(), 2u);
    EXPECT_EQ(lowButton->getParent(), view_->getInnerContainer());

    tap({200, 150});  // the window's middle: the top button
    EXPECT_EQ(top, (Events{kBegan, kEnded}));
    tap({200, -150});  // where the low button is, outside the window
    EXPECT_TRUE(low.empty());

    view_->jumpToBottom();
    tap({200, 150});
    EXPECT_EQ(low, (Events{kBegan, kEnded}));
}

// The calls go through the base class, so each of these child functions must be redirected even
// when the caller knows nothing of scroll views. One left out would act on the view's direct
// children, where the inner container is.
TEST_F(ScrollViewTest, ItemsAreFoundCountedAndEmptiedThroughAPlainNode) {
    // Layout look-ups hand out plain nodes; lists are filled and searched through them.
    Node* list = view_;
    EXPECT_EQ(list->getChildrenCount(), 0u);
    list->addChild(Node::create(), 0, 7);
    list->addChild(Node::create(), 0, std::string("awardNode3"));
    EXPECT_EQ(list->getChildrenCount(), 2u);
    ASSERT_NE(list->getChildByTag(7), nullptr);
    EXPECT_EQ(list->getChildByTag(7)->getParent(), view_->getInnerContainer());
    ASSERT_NE(list->getChildByName("awardNode3"), nullptr);
    list->removeChildByTag(7);
    EXPECT_EQ(list->getChildrenCount(), 1u);

    list->removeAllChildrenWithCleanup(true);
    EXPECT_EQ(list->getChildrenCount(), 0u);
    // Emptying the list must spare the inner container; otherwise the button added next would have
    // nowhere to go.
    ASSERT_EQ(view_->getInnerContainer()->getParent(), view_);
    Events events;
    addButton({100, 350}, {80, 40}, list, &events);
    tap({200, 150});
    EXPECT_EQ(events, (Events{kBegan, kEnded}));
}

// The first drag moves 60 up and 20 across: y goes from -300 to -240 and the sideways part is
// dropped. The second would go 380 further and stops at 0. The third moves 50 back down.
TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsRange) {
    // From the window's blank space: the content follows the finger along the axis only.
    runner_.drag({150, 120}, {170, 180}, 4);
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -240));
    runner_.drag({150, 120}, {150, 500}, 4);  // far past the bottom end of the content
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, 0));
    runner_.drag({150, 180}, {150, 130}, 2);
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -50));

    // A drag that starts on an item scrolls too: the item hears Canceled, never Ended.
    view_->jumpToTop();
    Events item;
    addButton({100, 350}, {180, 80}, view_, &item);
    // The content moves 40 with the finger, from -300 to -260, so the item is still under it at
    // the release. Position alone would give Ended; Canceled comes because the scroll has taken
    // over the touch.
    runner_.drag({200, 150}, {200, 190}, 4);
    EXPECT_EQ(item.front(), kBegan);
    EXPECT_EQ(item.back(), kCanceled);
    EXPECT_EQ(std::count(item.begin(), item.end(), kEnded), 0);
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(0, -260));

    view_->setDirection(engine::ui::ScrollDirection::Horizontal);
    view_->setInnerContainerSize({500, 400});
    // Read after the resize, so the check doesn't depend on where the new size puts the content.
    // Now the 100 to the left counts and the 40 upwards is ignored.
    const Vec2 before = view_->getInnerContainerPosition();
    runner_.drag({250, 120}, {150, 160}, 2);
    EXPECT_EQ(view_->getInnerContainerPosition(), Vec2(before.x - 100, before.y));
}

// The clip must be opened before the children are drawn and closed after them, or it would miss
// them or leak into later drawing. The panel at the container's origin lies well below the window,
// at y = 100 - 300 = -200, yet its quad is still sent: the clip hides it. The rectangle is in
// scene coordinates.
TEST_F(ScrollViewTest, ChildrenAreDrawnInsideTheWindowClip) {
    auto* item = engine::ui::Panel::create();
    item->setBackgroundColor({255, 0, 0, 255});
    item->setContentSize({50, 50});
    view_->addChild(item);
    drawFrame();
    std::vector<Kind> order;
    for (const auto& call : renderer_.calls) order.push_back(call.kind);
    EXPECT_EQ(order, (std::vector<Kind>{Kind::PushClipRect, Kind::Quad, Kind::PopClipRect}));
    EXPECT_EQ(renderer_.calls.front().rect, Rect(100, 100, 200, 100));
}

// ---- check box, loading bar, pictures ----

TEST_F(WidgetsTest, ACheckBoxTogglesOnAReleaseInside) {
    auto* box = engine::ui::CheckBox::create();
    box->setContentSize({40, 40});
    box->setPosition(100, 100);
    scene_->addChild(box);
    std::vector<engine::ui::CheckBoxEventType> reports;
    box->addEventListener([&](engine::Ref*, engine::ui::CheckBoxEventType t) { reports.push_back(t); });
    using engine::ui::CheckBoxEventType;

    tap({100, 100});
    EXPECT_TRUE(box->isSelected());
    tap({110, 90});
    EXPECT_FALSE(box->isSelected());
    runner_.touchBegan({100, 100});
    runner_.touchMoved({300, 300});
    runner_.touchEnded({300, 300});  // released outside: no change
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // from code: no report
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(reports, (std::vector<CheckBoxEventType>{CheckBoxEventType::Selected, CheckBoxEventType::Unselected}));
}

TEST_F(WidgetsTest, ALoadingBarShowsItsPercentOfTheImage) {
    const std::string image = writePng("bar_40x10.png", 40, 10, {0, 255, 0, 255});
    auto* bar = engine::ui::LoadingBar::create(image, 100);
    ASSERT_EQ(bar->getContentSize(), Size(40, 10));
    bar->setAnchorPoint({0, 0});
    scene_->addChild(bar);
    // Pairs of the value given and the value kept: out-of-range values are clamped to 0..100 and
    // NaN counts as 0. The 25 must stay last, because the drawing checks below use the percent
    // this loop leaves behind.
    const std::pair<float, float> kept[] = {
        {50, 50}, {-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}, {25, 25}};
    for (auto [given, shown] : kept) {
        bar->setPercent(given);
        EXPECT_FLOAT_EQ(bar->getPercent(), shown) << given;
    }
    // A quarter of the set width 200 is 50 drawn, taken from a quarter of the image width 40,
    // which is 10. The image part and the drawn part shrink together, so the picture is cut off
    // and not squeezed.
    bar->setContentSize({200, 20});  // stretched: the part follows the set size
    drawFrame();
    auto quads = renderer_.ofKind(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].quad.size.width, 50);
    EXPECT_FLOAT_EQ(quads[0].quad.size.height, 20);
    EXPECT_EQ(quads[0].quad.offset, Vec2(0, 0));
    EXPECT_EQ(quads[0].quad.source, Rect(0, 0, 10, 10));

    // The right end stays fixed now: the drawn part starts at 200 - 50 = 150 and the image part at
    // 40 - 10 = 30.
    bar->setDirection(engine::ui::LoadingBarDirection::Right);
    // The single quad expected after this second drawing counts on the recorder holding the latest
    // frame alone.
    drawFrame();
    quads = renderer_.ofKind(Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].quad.offset, Vec2(150, 0));
    EXPECT_EQ(quads[0].quad.source, Rect(30, 0, 10, 10));

    // At 0 the bar must send no quad at all, not one of zero width.
    bar->setPercent(0);
    drawFrame();
    EXPECT_TRUE(renderer_.ofKind(Kind::Quad).empty());
}

TEST_F(WidgetsTest, ANinePatchKeepsItsCornersAtAnySize) {
    const std::string image = writePng("panel_30x20.png", 30, 20, {255, 255, 255, 255});
    auto* picture = engine::ui::ImageView::create(image);
    ASSERT_EQ(picture->getContentSize(), Size(30, 20));
    picture->setAnchorPoint({0, 0});
    picture->setScale9Enabled(true);
    // The borders have four different sizes, so a mix-up of sides would show in the results.
    picture->setCapInsets({/*left*/ 10, /*top*/ 4, /*right*/ 6, /*bottom*/ 8});
    scene_->addChild(picture);

    struct Case {
        Size size;
        // Column widths and row heights drawn (rows from the top).
        float cols[3], rows[3];
    };
    // At 300 x 100 the middle gets 300 - 10 - 6 = 284 by 100 - 4 - 8 = 88. At 8 x 6 the borders
    // need 16 x 12, twice what is there, so they are halved to 5 and 3 across, 2 and 4 down.
    const Case cases[] = {
        {{300, 100}, {10, 284, 6}, {4, 88, 8}},
        {{30, 20}, {10, 14, 6}, {4, 8, 8}},
        // Smaller than the borders: they shrink in proportion and the middle vanishes.
        {{8, 6}, {5, 0, 3}, {2, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        picture->setContentSize(c.size);
        EXPECT_EQ(picture->getContentSize(), c.size);
        drawFrame();
        auto quads = renderer_.ofKind(Kind::Quad);
        std::vector<Rect> drawn;
        for (const auto& q : quads) drawn.push_back(Rect(q.quad.offset, q.quad.size));
        std::vector<Rect> expected;
        // Rows are listed from the top but y counts upwards, so y starts at the full height and
        // drops by each row before its rectangles are placed.
        float y = c.size.height;
        for (float h : c.rows) {
            y -= h;
            float x = 0;
            for (float w : c.cols) {
                // Cells without area are not drawn, so the smallest size leaves just the four
                // corners. The list is compared in order too: rows from the top, each from left to
                // right.
                if (w > 0 && h > 0) expected.push_back(Rect(x, y, w, h));
                x += w;
            }
        }
        EXPECT_EQ(drawn, expected);
    }
    // The corners come from the image's corners.
    picture->setContentSize({300, 100});
    drawFrame();
    auto quads = renderer_.ofKind(Kind::Quad);
    ASSERT_EQ(quads.size(), 9u);
    // Image coordinates count from the top left, unlike the drawn offsets. The last corner begins
    // at (30 - 6, 20 - 8) = (24, 12).
    EXPECT_EQ(quads.front().quad.source, Rect(0, 0, 10, 4));
    EXPECT_EQ(quads.back().quad.source, Rect(24, 12, 6, 8));
}

TEST_F(WidgetsTest, AButtonShowsPressedAndGreyedLooks) {
    const std::string normal = writePng("normal.png", 60, 30, {0, 0, 255, 255});
    const std::string pressed = writePng("pressed.png", 60, 30, {255, 0, 0, 255});
    Button* button = Button::create(normal, pressed);
    ASSERT_EQ(button->getContentSize(), Size(60, 30));
    button->setPosition(200, 200);
    scene_->addChild(button);
    // Gives the frame's one quad. A frame with none or several gives a default quad, so the lambda
    // doesn't index an empty list.
    const auto drawnTexture = [&] {
        drawFrame();
        auto quads = renderer_.ofKind(Kind::Quad);
        return quads.size() == 1 ? quads[0].quad : engine::TexturedQuad{};
    };
    // The cache returns the same object for the same path, so comparing pointers is enough to tell
    // which picture was drawn.
    const engine::Texture* normalTexture = engine::TextureCache::instance().getTexture(normal);
    const engine::Texture* pressedTexture = engine::TextureCache::instance().getTexture(pressed);
    ASSERT_NE(normalTexture, nullptr);

    EXPECT_EQ(drawnTexture().texture, normalTexture);
    runner_.touchBegan({200, 200});
    EXPECT_EQ(drawnTexture().texture, pressedTexture);
    // The finger is still down but outside, so the button looks normal again before the release.
    runner_.touchMoved({400, 400});
    EXPECT_EQ(drawnTexture().texture, normalTexture);
    runner_.touchEnded({400, 400});

    // The window framework's "enable": touch and look together.
    button->setTouchEnabled(false);
    button->setBright(false);
    // No third picture is needed: the greyed look is the normal one drawn with a grey filter.
    const engine::TexturedQuad greyed = drawnTexture();
    EXPECT_EQ(greyed.texture, normalTexture);
    EXPECT_EQ(greyed.filter, engine::ColorFilter::Gray);
}

// The callback needs the sender after taking it out of the scene. The name is copied out inside
// the handler because the button pointer in this test may be dead after the tap, so the later
// checks use the copy and the scene.
TEST_F(WidgetsTest, TheSenderOutlivesAHandlerThatRemovesIt) {
    Button* button = addButton({200, 200}, {100, 50});
    button->setName("close_btn");
    std::string seen;
    button->addTouchEventListener([&](engine::Ref* sender, TouchEventType type) {
        if (type != kEnded) return;
        auto* self = static_cast<Button*>(sender);
        self->removeFromParent();  // the last reference but the one held for the callback
        seen = self->getName();
    });
    runner_.step();  // the release pool lets go of the creation reference
    tap({200, 200});
    EXPECT_EQ(seen, "close_btn");
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Runs one more frame with the button gone, to catch anything that still refers to it.
    runner_.step();
}

// ---- text input ----

TEST_F(WidgetsTest, TextInputTakesTextFromCodeAndFromTheKeyboard) {
    using engine::ui::TextInput;
    using engine::ui::TextInputEventType;
    TextInput* field = TextInput::create("phone number", "", 20);
    field->setContentSize({200, 40});
    field->setPosition(300, 300);
    scene_->addChild(field);
    std::vector<TextInputEventType> events;
    field->addEventListener([&](engine::Ref*, TextInputEventType t) { events.push_back(t); });

    // Setting text from code sends no event, which is why the list checked further down starts
    // with Attach.
    field->setString("13800");
    EXPECT_EQ(field->getString(), "13800");
    field->setString("");
    // Typing is static and goes to whichever field has the focus. The result tells the caller
    // whether a field took it.
    EXPECT_FALSE(TextInput::typeText("lost"));  // nothing has the focus yet
    EXPECT_EQ(field->getString(), "");

    tap({300, 300});
    // The tap that ends on the field gives it the focus and sends Attach.
    EXPECT_EQ(TextInput::getFocused(), field);
    EXPECT_TRUE(TextInput::typeText("ab\tc\n"));  // control characters are dropped
    EXPECT_TRUE(TextInput::typeText("\xC3\xA9t\xC3\xA9"));  // "été"
    EXPECT_EQ(field->getString(), "abc\xC3\xA9t\xC3\xA9");
    EXPECT_TRUE(TextInput::typeBackspace());  // one character, two bytes
    EXPECT_EQ(field->getString(), "abc\xC3\xA9t");

    // The limit counts characters, not bytes, and cuts text already there. The five characters
    // held now become four, which take five bytes because the last one needs two.
    field->setMaxLength(4);
    EXPECT_EQ(field->getString(), "abc\xC3\xA9");
    // The field is full, so nothing is added and no Insert is sent; the list below has Inserts for
    // the two earlier calls alone.
    TextInput::typeText("zz");
    EXPECT_EQ(field->getString(), "abc\xC3\xA9");

    EXPECT_TRUE(TextInput::typeEnter());
    EXPECT_EQ(TextInput::getFocused(), nullptr);
    EXPECT_FALSE(TextInput::typeBackspace());
    // One event per accepted call, not per character. Cutting the text with setMaxLength() is not
    // reported either.
    EXPECT_EQ(events, (std::vector<TextInputEventType>{TextInputEventType::Attach, TextInputEventType::Insert,
                                                       TextInputEventType::Insert, TextInputEventType::Delete,
                                                       TextInputEventType::Detach}));

    // From the window: typed text, Backspace (held down too) and Enter.
    tap({300, 300});
    // A limit of 0 lifts the limit: the three characters typed below must all fit.
    field->setMaxLength(0);
    field->setString("");
    engine::SdlInputTranslator input;
    // Collects the events of several translate() calls, so they can be delivered together in
    // typing order.
    std::vector<engine::InputEvent> pending;
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    // The text member is a fixed array, so the copy is bounded by its size and ends with a zero
    // byte.
    std::snprintf(typed.text.text, sizeof typed.text.text, "%s", "ok!");
    input.translate(typed, kWindow, kWindow, pending);
    SDL_Event backspace{};
    backspace.type = SDL_KEYDOWN;
    backspace.key.keysym.sym = SDLK_BACKSPACE;
    input.translate(backspace, kWindow, kWindow, pending);
    // A held key normally yields nothing, but Backspace repeats must come through so that holding
    // it keeps deleting. "ok!" less two characters leaves "o".
    backspace.key.repeat = 1;
    input.translate(backspace, kWindow, kWindow, pending);
    for (const auto& e : pending) engine::deliverInputEvent(e, *Runtime::getInstance());
    EXPECT_EQ(field->getString(), "o");
    // An Enter key event has the same effect as typeEnter(): the field gives up the focus.
    engine::deliverInputEvent(engine::InputEvent::keyEvent(engine::KeyCode::Enter, true), *Runtime::getInstance());
    EXPECT_EQ(TextInput::getFocused(), nullptr);

    // Focus moves to the next field tapped and goes when a field leaves the scene.
    TextInput* other = TextInput::create("advice", "", 20);
    other->setContentSize({200, 40});
    other->setPosition(300, 500);
    scene_->addChild(other);
    // The first field is focused again so that the second tap has to move the focus, not just set
    // it.
    tap({300, 300});
    tap({300, 500});
    EXPECT_EQ(TextInput::getFocused(), other);
    // The focus must go with the field, or later typing would be sent to a widget that is no
    // longer in the scene.
    other->removeFromParent();
    EXPECT_EQ(TextInput::getFocused(), nullptr);
}

}  // namespace
