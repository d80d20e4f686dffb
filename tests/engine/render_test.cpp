// Drawing through the SDL backend on an offscreen software surface: where sprites land under
// their transforms, draw order, opacity, tints, blending, the grey-out program, clipping,
// labels, the radial ring, particles and shapes, and the design-to-output mapping.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/ClipNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/ShapeNode.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "support/FrameImage.h"
#include "support/RuntimeFixture.h"

using namespace engine;
using bwtest::colorNear;
using bwtest::FrameImage;
using bwtest::isColor;
using bwtest::kBlendTolerance;
using bwtest::kOpaqueTolerance;
using bwtest::rgbNear;

namespace {

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
// Red and blue added channel by channel, the result the additive blend test expects where opaque
// red is added over a blue layer.
constexpr Color4B kMagenta{255, 0, 255, 255};

// Colour modulation divides by 255 and may round either way.
constexpr int kModulateTolerance = 1;

// Gives each test a fresh 320 x 180 offscreen renderer on top of the engine runtime, and collects
// the log lines written during the test. A test either draws a node tree directly with draw or
// drawWith, or hands renderer_ to the runtime and steps frames. In both cases it then checks
// pixels of the captured image, with the origin at the bottom-left.
class RenderTest : public bwtest::RuntimeFixture {
protected:
    // An offscreen renderer starts with its design size equal to its output size, so in these
    // tests one design unit is one pixel and expected rectangles can be written in the sprites'
    // own coordinates.
    static constexpr int kWidth = 320, kHeight = 180;

    void SetUp() override {
        RuntimeFixture::SetUp();
        renderer_ = SdlRenderer::createOffscreen(kWidth, kHeight);
        ASSERT_NE(renderer_, nullptr);
        // The sink captures this and appends to lines_, so it must be removed before the fixture
        // is destroyed. Silencing stderr keeps expected complaints, such as a missing shader file,
        // out of the test output.
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override {
        // The sink goes first, so nothing logged while the runtime shuts down reaches lines_.
        // renderer_ is a member and is destroyed only after TearDown has finished.
        removeLogSink(sink_);
        setLogToStderr(true);
        RuntimeFixture::TearDown();
    }

    // Draws `root` alone over a cleared frame and captures it.
    FrameImage draw(Node* root, Color4B clear = kBlack) { return drawWith(*renderer_, root, clear); }
    // Runs one full frame by hand, without the runtime's loop. The root is visited under the
    // identity transform, so its position is already in design coordinates and it needs no scene.
    // The pixels are captured after endFrame, once the frame is complete. It is static and takes
    // the renderer as an argument so that tests with their own output size can share it.
    static FrameImage drawWith(SdlRenderer& renderer, Node* root, Color4B clear = kBlack) {
        renderer.beginFrame(clear);
        root->visit(renderer, Affine::identity(), false);
        renderer.endFrame();
        return FrameImage::capture(renderer);
    }

    // The caller gets a bare pointer and must keep the sprite alive through the drawing, either by
    // wrapping it in a RefPtr or by adding it to a parent that is itself held.
    static Sprite* solidSprite(int w, int h, Color4B color) {
        return Sprite::createWithTexture(bwtest::solidTexture(w, h, color));
    }

    // Counts lines, not occurrences: a line holding the word twice counts once. It covers
    // everything logged since SetUp, so a test should search for a word that only the message it
    // expects can contain.
    int linesMentioning(const std::string& word) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(word) != std::string::npos ? 1 : 0;
        return n;
    }

    std::unique_ptr<SdlRenderer> renderer_;
    // Filled by the sink in the order the lines are logged, and not cleared during a test.
    std::vector<std::string> lines_;
    int sink_ = 0;
};

::testing::AssertionResult rectNear(const Rect& actual, const Rect& expected, float tolerance) {
    // Compares the four edges rather than origin and size, so each edge may be off by the
    // tolerance independently. With a tolerance of 1, a width may therefore differ by up to 2 when
    // both sides are off in opposite directions.
    auto close = [tolerance](float a, float b) { return std::abs(a - b) <= tolerance; };
    if (close(actual.getMinX(), expected.getMinX()) && close(actual.getMaxX(), expected.getMaxX()) &&
        close(actual.getMinY(), expected.getMinY()) && close(actual.getMaxY(), expected.getMaxY()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "rect (" << actual.origin.x << ", " << actual.origin.y << ", " << actual.size.width << " x "
           << actual.size.height << "), expected (" << expected.origin.x << ", " << expected.origin.y
           << ", " << expected.size.width << " x " << expected.size.height << ")";
}

// ---- the frame itself ----

TEST(SdlRendererFrame, OffscreenFrameAtDesignSizeNeedsNoDisplayAndSavesAsPng) {
    // A plain test without the fixture: the renderer is created and used here with no engine
    // runtime set up around it.
    auto renderer = SdlRenderer::createOffscreen(1334, 750);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->producesPixels());
    EXPECT_TRUE(renderer->isOffscreen());
    EXPECT_EQ(renderer->getOutputSize(), Size(1334, 750));
    EXPECT_EQ(renderer->getDesignSize(), Size(1334, 750));
    bwtest::TempDir dir;
    EXPECT_FALSE(renderer->saveFrameToPng(dir.file("none.png")));  // no frame yet

    renderer->beginFrame(Color4B{10, 20, 30, 255});
    // No texture is set, so the quad is filled with its colour alone. It spans x 1234 to 1334 and
    // y 0 to 50, which touches the right and bottom edges exactly.
    TexturedQuad quad;
    quad.size = Size(100, 50);
    quad.offset = Vec2(1234, 0);  // bottom-right corner of the design area
    quad.color = kRed;
    renderer->drawQuad(quad);
    renderer->endFrame();
    ASSERT_TRUE(renderer->saveFrameToPng(dir.file("frame.png")));

    FrameImage png = FrameImage::load(dir.file("frame.png"));
    ASSERT_EQ(png.width, 1334);
    ASSERT_EQ(png.height, 750);
    // Sampled after a round trip through the PNG file. The row at y 25 lies inside the quad and y
    // 75 lies just above it, so an image stored upside down would fail at (1300, 25).
    EXPECT_TRUE(colorNear(png.at(10, 700), Color4B{10, 20, 30, 255}, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(png.at(1300, 25), kRed, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(png.at(1300, 75), Color4B{10, 20, 30, 255}, kOpaqueTolerance));
    // Clearing the frame is not counted as a draw; the single quad is.
    EXPECT_EQ(renderer->getLastFrameDrawCount(), 1);
}

TEST_F(RenderTest, RuntimeFramesDrawTheRunningSceneThroughTheRenderer) {
    // From here the frame loop does the beginning, visiting and ending of the frame, so the test
    // captures without calling draw.
    runtime().setRenderer(renderer_.get());
    Sprite* sprite = solidSprite(20, 20, kGreen);
    sprite->setPosition(50, 50);
    scene()->addChild(sprite);
    frames().step();
    FrameImage frame = FrameImage::capture(*renderer_);
    EXPECT_TRUE(colorNear(frame.at(50, 50), kGreen, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(frame.at(100, 100), kBlack, kOpaqueTolerance));
    // The runtime was given a bare pointer to an object the fixture owns, so it is detached before
    // that object is destroyed.
    runtime().setRenderer(nullptr);
}

// ---- transforms ----

struct PlacementCase {
    const char* name;
    // Receives a fresh sprite and returns either the sprite itself or an outer node that has taken
    // it as a child. Returning the outermost node matters, because only what hangs below the root
    // is drawn and kept alive.
    std::function<Node*(Sprite*)> build;  // places the 20 x 10 sprite, returns the root to draw
    Rect expected;                        // where its pixels must land (origin bottom-left)
};

TEST_F(RenderTest, SpriteLandsWhereItsTransformSays) {
    // Sprites are anchored at their centre unless told otherwise: a 20 x 10 sprite at (100, 50)
    // starts at (90, 45). Scale and rotation also act about the anchor, which is why those cases
    // stay centred on (100, 50).
    const std::vector<PlacementCase> cases = {
        {"centre anchor", [](Sprite* s) { s->setPosition(100, 50); return s; }, Rect(90, 45, 20, 10)},
        {"bottom-left anchor",
         [](Sprite* s) { s->setAnchorPoint(Vec2(0, 0)); s->setPosition(100, 50); return s; },
         Rect(100, 50, 20, 10)},
        {"top-right anchor",
         [](Sprite* s) { s->setAnchorPoint(Vec2(1, 1)); s->setPosition(100, 50); return s; },
         Rect(80, 40, 20, 10)},
        {"uniform scale", [](Sprite* s) { s->setPosition(100, 50); s->setScale(2); return s; },
         Rect(80, 40, 40, 20)},
        {"scale per axis", [](Sprite* s) { s->setPosition(100, 50); s->setScale(1.5f, 3); return s; },
         Rect(85, 35, 30, 30)},
        {"rotation", [](Sprite* s) { s->setPosition(100, 50); s->setRotation(90); return s; },
         Rect(95, 40, 10, 20)},
        {"nested scale",
         [](Sprite* s) {
             // The parent scales the child's position as well as its size: the corner lands at 40
             // + 2 * 10 = 60 and 20 + 2 * 5 = 30, and 20 x 10 becomes 40 x 20.
             Node* parent = Node::create();
             parent->setPosition(40, 20);
             parent->setScale(2);
             s->setAnchorPoint(Vec2(0, 0));
             s->setPosition(10, 5);
             parent->addChild(s);
             return parent;
         },
         Rect(60, 30, 40, 20)},
        {"parent rotation moves the child clockwise",
         [](Sprite* s) {
             // A quarter turn clockwise carries the child's offset (30, 0) to (0, -30), so its
             // centre lands at (100, 60). The child turns too and covers 10 x 20 around that
             // point.
             Node* parent = Node::create();
             parent->setPosition(100, 90);
             parent->setRotation(90);
             s->setPosition(30, 0);
             parent->addChild(s);
             return parent;
         },
         Rect(95, 50, 10, 20)},
        {"parent anchor shifts its children",
         [](Sprite* s) {
             // Children are placed from the parent's bottom-left corner, not from its anchor. With
             // a 100 x 50 parent centred on (160, 90), that corner is at (110, 65).
             Node* parent = Node::create();
             parent->setContentSize(Size(100, 50));
             parent->setAnchorPoint(Vec2(0.5f, 0.5f));
             parent->setPosition(160, 90);
             s->setAnchorPoint(Vec2(0, 0));
             parent->addChild(s);
             return parent;
         },
         Rect(110, 65, 20, 10)},
        {"nested scale and rotation",
         [](Sprite* s) {
             // The scales multiply to 0.5 * 4 = 2, giving 40 x 20, and the quarter turn swaps the
             // sides to 20 x 40. Centred on (200, 100), that starts at (190, 80).
             Node* outer = Node::create();
             outer->setPosition(200, 100);
             outer->setScale(0.5f);
             Node* inner = Node::create();
             inner->setRotation(-90);
             inner->setScale(4);
             inner->addChild(s);
             outer->addChild(inner);
             return outer;
         },
         Rect(190, 80, 20, 40)},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Holds the whole tree for this iteration and lets it go before the next case builds its
        // own.
        RefPtr<Node> root(c.build(solidSprite(20, 10, kRed)));
        FrameImage frame = draw(root.get());
        // The colour must match exactly while the edges may be a pixel off, so partly blended edge
        // pixels do not widen the measured rectangle.
        EXPECT_TRUE(rectNear(frame.bounds(isColor(kRed, 0)), c.expected, 1.0f));
    }
}

struct OrientationCase {
    const char* name;
    std::function<void(Sprite*)> apply;
    // Colours seen at the top-left, top-right, bottom-left and bottom-right of the sprite.
    Color4B tl, tr, bl, br;
};

TEST_F(RenderTest, RotationIsClockwiseAndFlipsMirror) {
    // The texture has red and green on top, blue and white below. Under a clockwise quarter turn
    // the top-left shows what was at the bottom-left, hence blue.
    const std::vector<OrientationCase> cases = {
        {"as drawn", [](Sprite*) {}, kRed, kGreen, kBlue, kWhite},
        {"rotated 90 clockwise", [](Sprite* s) { s->setRotation(90); }, kBlue, kRed, kWhite, kGreen},
        {"rotated 180", [](Sprite* s) { s->setRotation(180); }, kWhite, kBlue, kGreen, kRed},
        {"rotated -90", [](Sprite* s) { s->setRotation(-90); }, kGreen, kWhite, kRed, kBlue},
        {"flipped x", [](Sprite* s) { s->setFlippedX(true); }, kGreen, kRed, kWhite, kBlue},
        {"flipped y", [](Sprite* s) { s->setFlippedY(true); }, kBlue, kWhite, kRed, kGreen},
        {"negative x-scale mirrors", [](Sprite* s) { s->setScaleX(-1); }, kGreen, kRed, kWhite, kBlue},
        {"mirrored and rotated",
         [](Sprite* s) {
             // Mirroring acts before rotation. Mirrored, the rows read green, red over white,
             // blue; turning that clockwise gives white, green over blue, red. The opposite order
             // would give red, blue over green, white.
             s->setScaleX(-1);
             s->setRotation(90);
         },
         kWhite, kGreen, kBlue, kRed},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Sprite> sprite(Sprite::createWithTexture(bwtest::quadrantTexture(40, 40, kRed, kGreen, kBlue, kWhite)));
        sprite->setPosition(100, 90);
        c.apply(sprite.get());
        FrameImage frame = draw(sprite.get());
        // The sprite is 40 x 40 around (100, 90), so a step of 10 from the centre on both axes
        // hits the middle of each quadrant, well away from any colour border.
        EXPECT_TRUE(colorNear(frame.at(90, 100), c.tl, kOpaqueTolerance)) << "top-left";
        EXPECT_TRUE(colorNear(frame.at(110, 100), c.tr, kOpaqueTolerance)) << "top-right";
        EXPECT_TRUE(colorNear(frame.at(90, 80), c.bl, kOpaqueTolerance)) << "bottom-left";
        EXPECT_TRUE(colorNear(frame.at(110, 80), c.br, kOpaqueTolerance)) << "bottom-right";
        // Right angles, flips and mirroring must all be handled by a texture copy, with no
        // fallback to triangles.
        EXPECT_EQ(renderer_->getLastFrameStats().copies, 1);
        EXPECT_EQ(renderer_->getLastFrameStats().geometry, 0);
    }
}

TEST_F(RenderTest, OnlySkewTakesTheTrianglePathForSprites) {
    RefPtr<Sprite> sprite(solidSprite(40, 20, kRed));
    sprite->setPosition(100, 90);
    // An odd angle, unequal scales and a flip are combined on purpose: together they still form
    // something a rotated copy can express.
    sprite->setRotation(33);
    sprite->setScale(1.5f, 0.7f);
    sprite->setFlippedY(true);
    FrameImage frame = draw(sprite.get());
    EXPECT_EQ(renderer_->getLastFrameStats().copies, 1);
    EXPECT_EQ(renderer_->getLastFrameStats().geometry, 0);
    EXPECT_TRUE(colorNear(frame.at(100, 90), kRed, kOpaqueTolerance));

    // Rotation and scale are reset so that the skew alone accounts for the change of path. The
    // flip stays on but cannot be seen on a solid colour.
    sprite->setRotation(0);
    sprite->setScale(1);
    sprite->setSkewX(30);
    frame = draw(sprite.get());
    EXPECT_EQ(renderer_->getLastFrameStats().copies, 0);
    EXPECT_EQ(renderer_->getLastFrameStats().geometry, 1);
    EXPECT_TRUE(colorNear(frame.at(100, 90), kRed, kOpaqueTolerance));
    // Skewing x by 30 degrees leans the top edge right: the top row starts past the bottom's start.
    Rect top = frame.bounds([&](const Color4B& c) { return c == kRed; });
    EXPECT_GT(top.size.width, 40 + 10);  // 40 wide plus 20 * tan(30°) ≈ 11.5 of lean
    // Without skew the row at y 99 would begin at x 80. The lean has moved its left edge past 81,
    // so that pixel is black, while 92 is still covered.
    EXPECT_TRUE(colorNear(frame.at(81 + 11, 99), kRed, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(frame.at(81, 99), kBlack, kOpaqueTolerance));
}

TEST_F(RenderTest, DesignAreaIsStretchedOverTheOutputEachAxisOnItsOwn) {
    auto half = SdlRenderer::createOffscreen(160, 360);
    ASSERT_NE(half, nullptr);
    // The design area is twice as wide and half as tall as the output, giving factors of 0.5 and
    // 2. No aspect ratio is kept, so the 20 x 10 sprite at (100, 50) becomes 10 x 20 at (50, 100).
    half->setDesignSize(Size(320, 180));
    RefPtr<Sprite> sprite(solidSprite(20, 10, kRed));
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setPosition(100, 50);
    FrameImage frame = drawWith(*half, sprite.get());
    // x halves, y doubles.
    EXPECT_TRUE(rectNear(frame.bounds(isColor(kRed, 0)), Rect(50, 100, 10, 20), 1.0f));
    // Pixel rows count downward from the top while design y counts upward, so the design origin
    // maps to the bottom row edge, 360, and the top-right corner maps to y 0.
    EXPECT_EQ(half->designToPixel(Vec2(0, 0)), Vec2(0, 360));
    EXPECT_EQ(half->designToPixel(Vec2(320, 180)), Vec2(160, 0));
}

// ---- order, opacity, colour, blending ----

TEST_F(RenderTest, ZOrderDecidesWhatIsOnTop) {
    struct Case {
        const char* name;
        int redZ, greenZ;
        bool greenAddedFirst;
        Color4B expected;
    };
    const Case cases[] = {
        {"higher z on top", 1, 0, false, kRed},
        {"lower z below even when added later", 0, -1, true, kRed},
        {"equal z: later arrival on top", 0, 0, true, kRed},
        {"equal z: later arrival on top (other order)", 0, 0, false, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Node> root(Node::create());
        Sprite* red = solidSprite(20, 20, kRed);
        Sprite* green = solidSprite(20, 20, kGreen);
        // Both sprites cover the same square, so the sampled pixel shows only whichever was drawn
        // last.
        red->setPosition(50, 50);
        green->setPosition(50, 50);
        if (c.greenAddedFirst) {
            root->addChild(green, c.greenZ);
            root->addChild(red, c.redZ);
        } else {
            root->addChild(red, c.redZ);
            root->addChild(green, c.greenZ);
        }
        EXPECT_TRUE(colorNear(draw(root.get()).at(50, 50), c.expected, kOpaqueTolerance));
    }

    // Negative z draws behind the parent's own content; changing z re-sorts.
    RefPtr<Sprite> parent(solidSprite(20, 20, kRed));
    parent->setPosition(50, 50);
    Sprite* child = solidSprite(20, 20, kGreen);
    // A child's position is measured from the parent's bottom-left corner, which is at (40, 40),
    // so (10, 10) puts it at (50, 50) on screen.
    child->setPosition(10, 10);  // the parent's centre
    parent->addChild(child, -1);
    EXPECT_TRUE(colorNear(draw(parent.get()).at(50, 50), kRed, kOpaqueTolerance));
    // The order is changed on a child already attached and already drawn once, so the next visit
    // has to notice it without the child being added again.
    child->setLocalZOrder(1);
    EXPECT_TRUE(colorNear(draw(parent.get()).at(50, 50), kGreen, kOpaqueTolerance));
}

TEST_F(RenderTest, OpacityBlendsAndCascadesToChildren) {
    RefPtr<Sprite> sprite(solidSprite(20, 20, kWhite));
    sprite->setPosition(50, 50);
    // White at 128/255 over black leaves 128 in each channel.
    sprite->setOpacity(128);
    EXPECT_TRUE(rgbNear(draw(sprite.get()).at(50, 50), Color4B{128, 128, 128, 255}, kBlendTolerance));

    // A container fades what it holds.
    RefPtr<Node> parent(Node::create());
    Sprite* child = solidSprite(20, 20, kWhite);
    child->setPosition(50, 50);
    parent->addChild(child);
    // Set after the child was added and without enabling anything: opacity cascades by default.
    // 51/255 is one fifth, and one fifth of white is 51.
    parent->setOpacity(51);
    EXPECT_TRUE(rgbNear(draw(parent.get()).at(50, 50), Color4B{51, 51, 51, 255}, kBlendTolerance));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_TRUE(rgbNear(draw(parent.get()).at(50, 50), kWhite, kOpaqueTolerance));

    // Fully transparent draws nothing at all.
    sprite->setOpacity(0);
    EXPECT_TRUE(colorNear(draw(sprite.get()).at(50, 50), kBlack, kOpaqueTolerance));
    EXPECT_EQ(renderer_->getLastFrameDrawCount(), 0);
}

TEST_F(RenderTest, ColourTintsAndCascadesOnlyWhenAsked) {
    RefPtr<Sprite> sprite(solidSprite(20, 20, kWhite));
    sprite->setPosition(50, 50);
    // The tint multiplies the texture, so on white it comes through unchanged: 255 * 150 / 255 =
    // 150.
    sprite->setColor(Color3B{150, 150, 150});
    EXPECT_TRUE(colorNear(draw(sprite.get()).at(50, 50), Color4B{150, 150, 150, 255}, kModulateTolerance));
    sprite->setColor(Color3B{255, 0, 0});
    EXPECT_TRUE(colorNear(draw(sprite.get()).at(50, 50), kRed, kModulateTolerance));

    // A plain sprite is a rectangle in its colour.
    RefPtr<Sprite> plain(Sprite::createPlain(Size(30, 10)));
    plain->setColor(Color3B{0, 0, 255});
    plain->setPosition(100, 100);
    EXPECT_TRUE(rectNear(draw(plain.get()).bounds(isColor(kBlue, 0)), Rect(85, 95, 30, 10), 1.0f));

    RefPtr<Node> parent(Node::create());
    Sprite* child = solidSprite(20, 20, kWhite);
    child->setPosition(50, 50);
    parent->addChild(child);
    // Unlike opacity, colour stays with the node by default, so the child is still white until
    // cascading is switched on.
    parent->setColor(Color3B{0, 255, 0});
    EXPECT_TRUE(colorNear(draw(parent.get()).at(50, 50), kWhite, kOpaqueTolerance));
    parent->setCascadeColorEnabled(true);
    EXPECT_TRUE(colorNear(draw(parent.get()).at(50, 50), kGreen, kModulateTolerance));
}

TEST_F(RenderTest, AdditiveBlendAddsToWhatIsBelow) {
    RefPtr<Node> root(Node::create());
    // An opaque blue background is needed to tell the modes apart; over black, adding red and
    // replacing with red look the same.
    root->addChild(ColorLayer::create(kBlue, kWidth, kHeight));
    Sprite* sprite = solidSprite(20, 20, kRed);
    sprite->setPosition(50, 50);
    root->addChild(sprite);
    EXPECT_TRUE(colorNear(draw(root.get()).at(50, 50), kRed, kOpaqueTolerance));
    sprite->setBlendMode(BlendMode::Additive);
    EXPECT_TRUE(rgbNear(draw(root.get()).at(50, 50), kMagenta, kOpaqueTolerance));
    // Half opacity adds half.
    sprite->setOpacity(128);
    // Opacity scales only what is added: red contributes 128 and the blue below keeps its full
    // 255.
    EXPECT_TRUE(rgbNear(draw(root.get()).at(50, 50), Color4B{128, 0, 255, 255}, kBlendTolerance));
    sprite->setOpacity(255);

    // One texture drawn additive, normal through the triangle path, then additive again: each
    // draw gets its own blend mode.
    Sprite* skewed = Sprite::createWithTexture(sprite->getTexture());
    skewed->setPosition(100, 50);
    skewed->setSkewX(10);
    root->addChild(skewed);
    Sprite* again = Sprite::createWithTexture(sprite->getTexture());
    again->setPosition(150, 50);
    again->setBlendMode(BlendMode::Additive);
    root->addChild(again);
    FrameImage frame = draw(root.get());
    EXPECT_TRUE(rgbNear(frame.at(50, 50), kMagenta, kOpaqueTolerance));
    EXPECT_TRUE(rgbNear(frame.at(100, 50), kRed, kOpaqueTolerance));
    EXPECT_TRUE(rgbNear(frame.at(150, 50), kMagenta, kOpaqueTolerance));
}

TEST_F(RenderTest, ColourLayerFillsItsRectangleAndKeepsItsAlphaToItself) {
    // Without a size the layer takes the window size of the runtime, not that of the renderer used
    // here.
    RefPtr<ColorLayer> layer(ColorLayer::create(Color4B{0, 0, 0, 200}));
    EXPECT_EQ(layer->getContentSize(), runtime().getWinSize());
    RefPtr<ColorLayer> small(ColorLayer::create(Color4B{255, 255, 0, 255}, 40, 30));
    // A layer is placed by its bottom-left corner, so it covers x 10 to 50 and y 20 to 50.
    small->setPosition(10, 20);
    Sprite* onTop = solidSprite(10, 10, kWhite);
    onTop->setPosition(20, 15);  // the layer's centre, at (30, 35) on screen
    small->addChild(onTop);
    small->setOpacity(128);
    FrameImage frame = draw(small.get());
    // Half-opaque yellow over black is about (128, 128, 0), which passes this test, while the
    // white child fails it on blue. The child lies in the interior, so leaving it out does not
    // change the bounds.
    EXPECT_TRUE(rectNear(frame.bounds([](const Color4B& c) { return c.r > 60 && c.b < 60; }),
                         Rect(10, 20, 40, 30), 1.0f));
    // The child sits on the half-transparent layer but is not faded by it.
    EXPECT_TRUE(colorNear(frame.at(30, 35), kWhite, kOpaqueTolerance));
}

// ---- grey-out ----

TEST_F(RenderTest, GreyProgramDrawsTheLuminanceAndRevertRestoresColour) {
    bwtest::TempDir dir;
    ASSERT_TRUE(Files::instance().writeFile(dir.file("shader.vsh"),
                                            "attribute vec4 a_position;\nvoid main() { gl_Position = a_position; }\n"));
    ASSERT_TRUE(Files::instance().writeFile(dir.file("gray.fsh"),
                                            "void main() { gl_FragColor = vec4(vec3(0.299, 0.587, 0.114), 1.0); }\n"));
    ASSERT_TRUE(Files::instance().writeFile(dir.file("revert.fsh"), "void main() { }\n"));
    // The programs are created from bare file names, so the temporary directory has to be on the
    // search path first.
    Files::instance().addSearchPath(dir.path());

    auto makeProgram = [](const char* fragment) {
        ShaderProgram* program = ShaderProgram::createWithFiles("shader.vsh", fragment);
        if (!program) return program;
        // Locations are bound before linking because, as in OpenGL, a binding takes effect at the
        // next link.
        program->bindAttribLocation(ShaderProgram::kAttributePosition, 0);
        program->bindAttribLocation(ShaderProgram::kAttributeColor, 1);
        program->bindAttribLocation(ShaderProgram::kAttributeTexCoord, 2);
        program->bindAttribLocation(ShaderProgram::kUniformSampler, 9);  // harmless
        program->link();
        program->updateUniforms();
        return program;
    };
    ShaderProgram* gray = makeProgram("gray.fsh");
    ShaderProgram* revert = makeProgram("revert.fsh");
    ASSERT_NE(gray, nullptr);
    ASSERT_NE(revert, nullptr);
    EXPECT_TRUE(gray->isLinked());
    EXPECT_EQ(gray->getAttribLocation(ShaderProgram::kUniformSampler), 9);

    // Through both paths: the sprite's copy and the ring's triangles.
    RefPtr<Node> root(Node::create());
    Sprite* sprite = Sprite::createWithTexture(bwtest::quadrantTexture(40, 40, kRed, kGreen, kBlue, kWhite));
    sprite->setPosition(60, 60);
    root->addChild(sprite);
    // The ring draws through this image sprite, so the program is set on the image and not on the
    // ring.
    Sprite* ringImage = solidSprite(40, 40, Color4B{255, 128, 0, 255});
    RadialProgress* ring = RadialProgress::create(ringImage);
    ring->setPercentage(100);
    ring->setPosition(160, 60);
    root->addChild(ring);

    sprite->setShaderProgram(gray);
    ringImage->setShaderProgram(gray);
    // The sprite's colour filter follows from the program assigned to it: Gray for this one, None
    // for the revert program.
    EXPECT_EQ(sprite->getColorFilter(), ColorFilter::Gray);
    FrameImage frame = draw(root.get());
    struct Sample {
        Vec2 at;
        uint8_t grey;
    };
    // Luminance 0.299 r + 0.587 g + 0.114 b.
    const Sample samples[] = {{{50, 70}, 76}, {{70, 70}, 150}, {{50, 50}, 29}, {{70, 50}, 255}, {{160, 60}, 151}};
    for (const Sample& s : samples) {
        const Color4B c = frame.at(s.at.x, s.at.y);
        EXPECT_TRUE(colorNear(c, Color4B{s.grey, s.grey, s.grey, 255}, 2)) << s.at.x << "," << s.at.y;
    }

    // Assigning the second program must bring the colours back exactly, which also shows that the
    // grey drawing did not alter the textures for good.
    sprite->setShaderProgram(revert);
    ringImage->setShaderProgram(revert);
    EXPECT_EQ(sprite->getColorFilter(), ColorFilter::None);
    frame = draw(root.get());
    EXPECT_TRUE(colorNear(frame.at(50, 70), kRed, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(frame.at(160, 60), Color4B{255, 128, 0, 255}, kOpaqueTolerance));

    // A missing shader file gives no program and says which file.
    EXPECT_EQ(ShaderProgram::createWithFiles("shader.vsh", "missing.fsh"), nullptr);
    EXPECT_EQ(linesMentioning("missing.fsh"), 1);
    // Search paths belong to a shared instance and would otherwise carry over into later tests,
    // pointing at a directory that is gone.
    Files::instance().clearSearchPaths();
}

// ---- clipping ----

TEST_F(RenderTest, InvertedClipDrawsTheDimLayerAroundTheHole) {
    RefPtr<Node> root(Node::create());
    root->addChild(ColorLayer::create(kWhite, kWidth, kHeight));
    // The stencil is a container whose child gives the shape: a 100 x 60 rectangle around (160,
    // 90), covering x 110 to 210 and y 60 to 120.
    Node* stencil = Node::create();
    Sprite* hole = Sprite::createPlain(Size(100, 60));
    hole->setPosition(160, 90);
    stencil->addChild(hole);
    ClipNode* clip = ClipNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(ColorLayer::create(Color4B{0, 0, 0, 152}, kWidth, kHeight));
    root->addChild(clip);

    FrameImage frame = draw(root.get());
    const Color4B dimmed{103, 103, 103, 255};  // white under 152/255 black
    // Inside the hole, near each corner, and at the centre: untouched.
    for (Vec2 p : {Vec2(160, 90), Vec2(111, 61), Vec2(208, 61), Vec2(111, 118), Vec2(208, 118)})
        EXPECT_TRUE(colorNear(frame.at(p.x, p.y), kWhite, kOpaqueTolerance)) << p.x << "," << p.y;
    // Just outside each edge and far away: dimmed.
    for (Vec2 p : {Vec2(108, 90), Vec2(211, 90), Vec2(160, 58), Vec2(160, 121), Vec2(5, 5), Vec2(315, 175)})
        EXPECT_TRUE(rgbNear(frame.at(p.x, p.y), dimmed, kBlendTolerance)) << p.x << "," << p.y;
    // Exactly the hole stays bright.
    EXPECT_TRUE(rectNear(frame.bounds(isColor(kWhite, 0)), Rect(110, 60, 100, 60), 1.0f));

    // Not inverted: only inside.
    clip->setInverted(false);
    frame = draw(root.get());
    EXPECT_TRUE(rgbNear(frame.at(160, 90), dimmed, kBlendTolerance));
    EXPECT_TRUE(colorNear(frame.at(5, 5), kWhite, kOpaqueTolerance));
}

TEST_F(RenderTest, ScrollViewShowsItsContentOnlyInsideItself) {
    RefPtr<ui::ScrollView> view(ui::ScrollView::create());
    view->setContentSize(Size(100, 50));
    view->setPosition(Vec2(50, 50));
    // The inner container is three times as wide as the view, so without clipping the green would
    // run on to x 350.
    view->setInnerContainerSize(Size(300, 50));
    Sprite* content = solidSprite(300, 50, kGreen);
    content->setAnchorPoint(Vec2(0, 0));
    view->addChild(content);
    FrameImage frame = draw(view.get());
    EXPECT_TRUE(rectNear(frame.bounds(isColor(kGreen, 0)), Rect(50, 50, 100, 50), 1.0f));

    // Nested clip rects intersect; popping restores the outer one.
    renderer_->beginFrame(kBlack);
    renderer_->pushClipRect(Rect(0, 0, 100, 100));
    renderer_->pushClipRect(Rect(50, 50, 100, 100));
    TexturedQuad quad;
    // The quad fills the whole frame, so the red that remains is exactly the active clip: 0 to 100
    // crossed with 50 to 150 leaves 50 to 100 on both axes.
    quad.size = Size(kWidth, kHeight);
    quad.color = kRed;
    renderer_->drawQuad(quad);
    renderer_->popClipRect();
    quad.color = kBlue;
    // This square lies entirely outside the inner rectangle, so it can appear only if the pop
    // really brought the outer one back.
    quad.size = Size(40, 40);
    renderer_->drawQuad(quad);
    renderer_->popClipRect();
    renderer_->endFrame();
    frame = FrameImage::capture(*renderer_);
    EXPECT_TRUE(rectNear(frame.bounds(isColor(kRed, 0)), Rect(50, 50, 50, 50), 1.0f));
    EXPECT_TRUE(rectNear(frame.bounds(isColor(kBlue, 0)), Rect(0, 0, 40, 40), 1.0f));
}

// ---- text, ring, particles, shapes ----

TEST_F(RenderTest, LabelsDrawTheirTextInsideTheirBox) {
    Files::instance().addSearchPath(BW_TEST_FIXTURES "/fonts");
    struct Case {
        const char* name;
        std::function<Label*()> make;
    };
    const Case cases[] = {
        {"system font", [] { return Label::createWithSystemFont("Hello", 24); }},
        {"missing TTF falls back to the default font",
         [] {
             Label* l = Label::createWithTTF("%0", "ui/font/missing.ttf", 20);
             l->enableOutline(Color4B{0, 0, 0, 204}, 1);
             return l;
         }},
        {"bitmap font", [] { return Label::createWithBMFont("tiny.fnt", "AVB"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<Label> label(c.make());
        ASSERT_TRUE(label);
        label->setPosition(160, 90);
        FrameImage frame = draw(label.get());
        // A single bright channel is enough, so the check does not depend on the text colour. The
        // dark outline on the black background is not counted.
        auto lit = [](const Color4B& p) { return p.r > 128 || p.g > 128 || p.b > 128; };
        EXPECT_GT(frame.count(lit), 20);
        // Glyph pixels may stick out of the label's box by up to 2 on each side, but not more.
        const Rect box = label->getBoundingBox();
        const Rect drawn = frame.bounds(lit);
        EXPECT_GE(drawn.getMinX(), box.getMinX() - 2);
        EXPECT_LE(drawn.getMaxX(), box.getMaxX() + 2);
        EXPECT_GE(drawn.getMinY(), box.getMinY() - 2);
        EXPECT_LE(drawn.getMaxY(), box.getMaxY() + 2);
    }
    Files::instance().clearSearchPaths();
}

TEST_F(RenderTest, RadialProgressRevealsClockwiseFromTwelve) {
    struct Case {
        float percent;
        // Listed in sweep order, starting to the right of twelve o'clock; each further 25 percent
        // completes one more quadrant.
        bool tr, br, bl, tl;  // quadrants expected drawn
    };
    const Case cases[] = {
        {0, false, false, false, false},
        {25, true, false, false, false},
        {50, true, true, false, false},
        {75, true, true, true, false},
        {100, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        RefPtr<RadialProgress> ring(RadialProgress::create(solidSprite(40, 40, kRed)));
        ring->setPercentage(c.percent);
        ring->setPosition(100, 90);
        FrameImage frame = draw(ring.get());
        auto expectAt = [&](float x, float y, bool drawn) {
            EXPECT_TRUE(colorNear(frame.at(x, y), drawn ? kRed : kBlack, kOpaqueTolerance)) << x << "," << y;
        };
        // Each point lies on the diagonal of its quadrant, 45 degrees from the quadrant borders,
        // so rounding at the edge of the sweep cannot affect it.
        expectAt(110, 100, c.tr);
        expectAt(110, 80, c.br);
        expectAt(90, 80, c.bl);
        expectAt(90, 100, c.tl);
        // At 0 percent there is nothing to reveal, so no triangles are required; any other value
        // must go through the triangle path.
        if (c.percent > 0) {
            EXPECT_GE(renderer_->getLastFrameStats().geometry, 1);
        }
    }
    // Part of a quadrant: at 12.5 % the sweep has passed 1 o'clock but not 2 o'clock.
    RefPtr<RadialProgress> ring(RadialProgress::create(solidSprite(40, 40, kRed)));
    // 12.5 percent is 45 degrees. The point (103, 108) is 3 right and 18 up from the centre, about
    // 9 degrees, so it is drawn; (115, 95) is 15 right and 5 up, about 72 degrees, so it is not.
    ring->setPercentage(12.5f);
    ring->setPosition(100, 90);
    FrameImage frame = draw(ring.get());
    EXPECT_TRUE(colorNear(frame.at(103, 108), kRed, kOpaqueTolerance));
    EXPECT_TRUE(colorNear(frame.at(115, 95), kBlack, kOpaqueTolerance));
}

TEST_F(RenderTest, ParticlesAndDebugShapesDraw) {
    ParticleConfig config;
    config.maxParticles = 50;
    config.emissionRate = 600;
    // Ten seconds is far longer than the few frames run, so no particle dies before the capture.
    // Equal start and end colours make the result independent of age.
    config.lifetime = 10;
    config.startSize = 8;
    config.startColor = Color4F{1, 0, 0, 1};
    config.endColor = Color4F{1, 0, 0, 1};
    // Overlapping particles add up, but red saturates at 255 and the other channels stay 0, so the
    // centre is pure red however many overlap.
    config.additive = true;
    ParticleEmitter* emitter = ParticleEmitter::createWithConfig(config);
    ASSERT_NE(emitter, nullptr);
    emitter->setPosition(60, 60);
    // The emitter is attached to the scene so that stepping frames advances it; the picture itself
    // comes from the separate draw of the scene below.
    scene()->addChild(emitter);
    frames().runFrames(3);
    ASSERT_GT(emitter->getParticleCount(), 0u);
    FrameImage frame = draw(scene());
    EXPECT_TRUE(rgbNear(frame.at(60, 60), kRed, kOpaqueTolerance));
    EXPECT_TRUE(rgbNear(frame.at(80, 80), kBlack, kOpaqueTolerance));

    ShapeNode* shape = ShapeNode::create();
    // Half-opaque green fill with an opaque blue border only 0.2 wide, thinner than a pixel. At
    // position (200, 100) the left edge falls on x 180.
    shape->drawRect(Vec2(-20, -10), Vec2(20, 10), Color4F{0, 1, 0, 0.5f}, 0.2f, Color4F{0, 0, 1, 1});
    shape->setPosition(200, 100);
    RefPtr<Node> root(Node::create());
    root->addChild(shape);
    frame = draw(root.get());
    EXPECT_TRUE(rgbNear(frame.at(200, 100), Color4B{0, 128, 0, 255}, kBlendTolerance));
    // The outline is at least a pixel wide, on the edge.
    const Color4B left = frame.at(179, 100), right = frame.at(180, 100);
    EXPECT_GT(std::max(left.b, right.b), 100) << bwtest::describe(left) << bwtest::describe(right);
    EXPECT_TRUE(colorNear(frame.at(170, 100), kBlack, kOpaqueTolerance));
}

TEST_F(RenderTest, ParticlesRepeatUnderTheSameRunSeedAndVaryWithIt) {
    ParticleConfig config;
    config.emissionRate = 120;
    config.speed = 50;
    config.speedVariance = 40;
    config.angleVariance = 180;
    config.lifetimeVariance = 0.5f;
    // Where the particles are after a few frames of an emitter made under `seed`.
    auto positionsUnder = [&](uint32_t seed) {
        // Seeding comes before the emitter is created, so every random value it draws, from the
        // first particle on, belongs to the sequence of this seed.
        Random::seedAll(seed);
        RefPtr<ParticleEmitter> emitter(ParticleEmitter::createWithConfig(config));
        // Updated by hand with a fixed step and outside the scene, so the result depends only on
        // the seed. Ten steps of 1/60 s at 120 per second emit about 20 particles.
        for (int i = 0; i < 10; ++i) emitter->update(1.0f / 60);
        std::vector<Vec2> positions;
        for (const Particle& p : emitter->getParticles()) positions.push_back(p.position);
        return positions;
    };
    const std::vector<Vec2> first = positionsUnder(7);
    ASSERT_GT(first.size(), 5u);
    // Positions are compared exactly, without tolerance: the same seed must repeat every random
    // draw in the same order.
    EXPECT_EQ(positionsUnder(7), first);
    EXPECT_NE(positionsUnder(8), first);
    // The generator is shared, so it is put back on its default seed for whatever runs next.
    Random::visual().seed(Random::kVisualDefaultSeed);
}

// ---- backends and lifetimes ----

TEST_F(RenderTest, TexturesAndRenderersMayGoInEitherOrder) {
    RefPtr<Sprite> sprite(solidSprite(20, 20, kGreen));
    sprite->setPosition(50, 50);
    {
        // An SDL texture belongs to the renderer that created it, so drawing here ties the
        // sprite's pixels to a renderer that ends with this block. The sprite lives on and must be
        // uploaded afresh for the next one.
        auto first = SdlRenderer::createOffscreen(100, 100);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(colorNear(drawWith(*first, sprite.get()).at(50, 50), kGreen, kOpaqueTolerance));
    }  // the renderer goes first; the texture keeps working elsewhere
    auto second = SdlRenderer::createOffscreen(100, 100);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(colorNear(drawWith(*second, sprite.get()).at(50, 50), kGreen, kOpaqueTolerance));
    sprite->setShaderProgram(nullptr);
    // Assigning a program also changes the filter, so the filter is set afterwards. Pure green has
    // a luminance of 0.587 * 255 = 150.
    sprite->setColorFilter(ColorFilter::Gray);
    EXPECT_TRUE(colorNear(drawWith(*second, sprite.get()).at(50, 50), Color4B{150, 150, 150, 255}, 2));
    sprite.reset();  // now the texture goes first
    // Dropping the test's own reference may not be enough while the pool still holds one; draining
    // it lets the texture go while the second renderer is still alive.
    ReleasePool::instance().drain();
    RefPtr<Sprite> other(solidSprite(20, 20, kBlue));
    other->setPosition(50, 50);
    // Drawing a new texture shows that the renderer still works after one it had drawn was
    // destroyed.
    EXPECT_TRUE(colorNear(drawWith(*second, other.get()).at(50, 50), kBlue, kOpaqueTolerance));
}

}  // namespace
