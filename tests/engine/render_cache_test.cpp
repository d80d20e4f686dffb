// Images from files, the texture and sprite-frame caches with their purge, the null renderer's
// counts and the SDL renderer on a window under the dummy video driver.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FrameImage.h"
#include "support/RuntimeFixture.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Caches.h"
#include "engine/render/ImageFile.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture.h"
#include "engine/render/null/NullRenderer.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/ClipNode.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"

using namespace engine;
using bwtest::colorNear;
using bwtest::FrameImage;

namespace {

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};

// Caches, search paths and log are process-wide, so both ends of a test reset them and no test
// sees another's textures, frames or files. Log lines are gathered in lines_ instead of reaching
// stderr, which lets a test count how often a failure was reported.
class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextureCache::instance().removeAll();
        SpriteFrameCache::instance().removeAll();
        // With the earlier paths gone and the temporary folder added, a bare name such as
        // "pic.png" resolves to what the test itself wrote.
        Files::instance().clearSearchPaths();
        Files::instance().addSearchPath(dir_.path());
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override {
        // The sink's lambda captures this, so it has to go before the fixture does; a later log
        // line would otherwise be pushed into a destroyed vector.
        removeLogSink(sink_);
        setLogToStderr(true);
        Files::instance().clearSearchPaths();
        ReleasePool::instance().drain();
        SpriteFrameCache::instance().removeAll();
        TextureCache::instance().removeAll();
    }
    // Writes a w x h image of four colours into the temporary search path.
    void writeImage(const std::string& name, int w, int h, bool jpg = false) {
        RgbaImage image{w, h, bwtest::quadrantPixels(w, h, kRed, kGreen, kBlue, kWhite)};
        const std::string path = dir_.file(name);
        // A fatal assertion leaves only this helper, not the calling test, so after a failed write
        // the test runs on and its own checks on the image fail too.
        ASSERT_TRUE(jpg ? writeJpgFile(path, image, 95) : writePngFile(path, image));
    }
    // Counts lines, not occurrences, and matches substrings: a line naming the word twice adds
    // one, and a short word is also found inside a longer one.
    int linesMentioning(const std::string& word) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(word) != std::string::npos ? 1 : 0;
        return n;
    }

    bwtest::TempDir dir_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// Reads four bytes at (y * width + x) * 4 with row 0 at the top, so (7, 5) in an 8-wide image
// starts at byte (40 + 7) * 4 = 188. The coordinates are not checked and must lie inside the
// texture.
Color4B texel(const Texture* t, int x, int y) {
    const uint8_t* p = &t->getPixels()[(std::size_t(y) * std::size_t(t->getPixelsWide()) + std::size_t(x)) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

// Four differently coloured corners of an image that is not square expose flipped rows, mirrored
// columns or swapped width and height.
TEST_F(TextureCacheTest, PngAndJpgDecodeToRgbaRowsTopFirst) {
    writeImage("pic.png", 8, 6);
    writeImage("photo.jpg", 16, 16, true);
    Texture* png = TextureCache::instance().addImage("pic.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getContentSize(), Size(8, 6));
    EXPECT_EQ(texel(png, 0, 0), kRed);
    EXPECT_EQ(texel(png, 7, 0), kGreen);
    EXPECT_EQ(texel(png, 0, 5), kBlue);
    EXPECT_EQ(texel(png, 7, 5), kWhite);
    EXPECT_EQ(png->getPath(), dir_.file("pic.png"));

    Texture* jpg = TextureCache::instance().addImage("photo.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->getContentSize(), Size(16, 16));
    // The quadrants of the 16 x 16 picture meet at 8, so (2, 2) and (13, 13) lie well inside
    // theirs, away from the edges where JPEG blurs colours together.
    EXPECT_TRUE(colorNear(texel(jpg, 2, 2), kRed, 40));  // lossy
    EXPECT_TRUE(colorNear(texel(jpg, 13, 13), kWhite, 40));

    // Decoded pixels a backend lets go come back the same from the file's bytes; pixels a
    // texture was made from are never let go.
    const std::vector<uint8_t> decoded = png->getPixels();
    // The vector above is a copy, so the comparison after the drop is against independent bytes
    // and not the texture's own storage.
    png->dropPixels();
    EXPECT_EQ(png->getPixels(), decoded);
    RefPtr<Texture> made(Texture::createFromRGBA(8, 6, decoded.data()));
    made->dropPixels();
    EXPECT_EQ(made->getPixels(), decoded);

    // A sprite's content size is its image size.
    RefPtr<Sprite> sprite(Sprite::create("pic.png"));
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 6));
    // Pointer equality shows that creating a sprite by file name goes through the same cache entry
    // as addImage.
    EXPECT_EQ(sprite->getTexture(), png);
}

TEST_F(TextureCacheTest, OneTexturePerResolvedFile) {
    writeImage("a.png", 4, 4);
    // A second search path, into which this test writes nothing, must not change which file the
    // name resolves to.
    Files::instance().addSearchPath(dir_.path() + "sub/");
    Texture* first = TextureCache::instance().addImage("a.png");
    EXPECT_EQ(TextureCache::instance().addImage("a.png"), first);
    EXPECT_EQ(TextureCache::instance().addImage(dir_.file("a.png")), first);  // same file, full path
    EXPECT_EQ(TextureCache::instance().getTexture("a.png"), first);
    EXPECT_EQ(TextureCache::instance().size(), 1u);
}

// Each round asks for "ui/none.png" twice, through the cache and through a sprite, so six failed
// requests have to leave a single log line.
TEST_F(TextureCacheTest, MissingOrBrokenImagesGiveNullAndAreLoggedOnce) {
    ASSERT_TRUE(Files::instance().writeFile(dir_.file("broken.png"), "not an image"));
    // A PNG cut short keeps its header but not its end: it is decoded at once, and refused.
    writeImage("cut.png", 40, 30);
    // A PNG ends in a 12-byte end chunk, so cutting 20 bytes removes it and bites 8 bytes into the
    // chunk before.
    std::filesystem::resize_file(dir_.file("cut.png"), std::filesystem::file_size(dir_.file("cut.png")) - 20);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(TextureCache::instance().addImage("ui/none.png"), nullptr);
        EXPECT_EQ(TextureCache::instance().addImage("broken.png"), nullptr);
        EXPECT_EQ(TextureCache::instance().addImage("cut.png"), nullptr);
        EXPECT_EQ(Sprite::create("ui/none.png"), nullptr);
    }
    EXPECT_EQ(linesMentioning("ui/none.png"), 1);
    EXPECT_EQ(linesMentioning("broken.png"), 1);
    // Failed loads must not leave entries behind in the cache.
    EXPECT_EQ(TextureCache::instance().size(), 0u);

    // A sprite asked for a missing image keeps the one it has.
    writeImage("ok.png", 4, 2);
    RefPtr<Sprite> sprite(Sprite::create("ok.png"));
    ASSERT_TRUE(sprite);
    EXPECT_FALSE(sprite->setTexture("ui/none.png"));
    EXPECT_EQ(sprite->getContentSize(), Size(4, 2));
    EXPECT_NE(sprite->getTexture(), nullptr);
    EXPECT_TRUE(sprite->setTexture(""));
    EXPECT_EQ(sprite->getTexture(), nullptr);
}

// Each texture has a different holder: a sprite for "used.png", nobody for "unused.png", two
// sprite frames for "atlas.png" and an outside RefPtr for "held.png". Releasing the holders step
// by step shows which entries each purge may drop.
TEST_F(TextureCacheTest, PurgeDropsOnlyWhatNothingUses) {
    writeImage("used.png", 4, 4);
    writeImage("unused.png", 4, 4);
    writeImage("atlas.png", 8, 8);
    writeImage("held.png", 4, 4);
    RefPtr<Sprite> user(Sprite::create("used.png"));
    TextureCache::instance().addImage("unused.png");
    Texture* atlas = TextureCache::instance().addImage("atlas.png");
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(atlas, Rect(0, 0, 4, 4)), "red");
    SpriteFrameCache::instance().addSpriteFrame(SpriteFrame::create(atlas, Rect(4, 4, 4, 4)), "white");
    RefPtr<SpriteFrame> keptFrame(SpriteFrameCache::instance().getSpriteFrame("white"));
    // Another cache that holds a texture of its own until it is purged.
    RefPtr<Texture> heldByOtherCache(TextureCache::instance().addImage("held.png"));
    // The lambda refers to a local variable, so it must be unregistered before the test returns.
    const int purger = registerCachePurger([&] { heldByOtherCache.reset(); });
    ReleasePool::instance().drain();  // autoreleased creations are settled at the end of a frame
    ASSERT_EQ(TextureCache::instance().size(), 4u);

    // One call has to free "held.png", which works only if registered purgers run before unused
    // textures are looked for.
    purgeUnusedCaches();
    EXPECT_NE(TextureCache::instance().getTexture("used.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().getTexture("unused.png"), nullptr);
    EXPECT_EQ(TextureCache::instance().getTexture("held.png"), nullptr);  // its holder went first
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrame("red"), nullptr);
    EXPECT_EQ(SpriteFrameCache::instance().getSpriteFrame("white"), keptFrame.get());
    EXPECT_NE(TextureCache::instance().getTexture("atlas.png"), nullptr);  // the kept frame holds it
    unregisterCachePurger(purger);

    // A sprite made from the frame keeps drawing its part after the frame is gone.
    RefPtr<Sprite> fromFrame(Sprite::createWithSpriteFrame(keptFrame.get()));
    EXPECT_EQ(fromFrame->getContentSize(), Size(4, 4));
    EXPECT_EQ(fromFrame->getTextureRect(), Rect(4, 4, 4, 4));
    keptFrame.reset();
    user.reset();
    // The pool still holds its reference to the newly created sprite; draining leaves fromFrame as
    // the sprite's holder, so the later reset really frees it.
    ReleasePool::instance().drain();
    purgeUnusedCaches();
    EXPECT_EQ(SpriteFrameCache::instance().size(), 0u);
    EXPECT_EQ(TextureCache::instance().getTexture("used.png"), nullptr);
    EXPECT_NE(TextureCache::instance().getTexture("atlas.png"), nullptr);  // the sprite still holds it
    fromFrame.reset();
    ReleasePool::instance().drain();
    purgeUnusedCaches();
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("red"), nullptr);
    // "red" was looked up twice after its purge, by getSpriteFrame and by the sprite creation
    // above, yet one line mentions it.
    EXPECT_EQ(linesMentioning("red"), 1);
}

// Zero width or null pixels give null instead of an empty texture, and white() hands out one
// shared single-pixel texture. Without the cache fixture, the test drains the pool itself.
TEST(TextureData, MadeFromRgbaAndTheSharedWhite) {
    const std::vector<uint8_t> px = bwtest::solidPixels(3, 2, Color4B{1, 2, 3, 4});
    RefPtr<Texture> t(Texture::createFromRGBA(3, 2, px.data()));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->getContentSize(), Size(3, 2));
    EXPECT_EQ(t->getPixels(), px);
    EXPECT_EQ(Texture::createFromRGBA(0, 2, px.data()), nullptr);
    EXPECT_EQ(Texture::createFromRGBA(3, 2, nullptr), nullptr);
    EXPECT_EQ(Texture::white(), Texture::white());
    EXPECT_EQ(Texture::white()->getPixels(), (std::vector<uint8_t>{255, 255, 255, 255}));
    ReleasePool::instance().drain();
}

// ---- null renderer ----

class NullRendererTest : public bwtest::RuntimeFixture {};

// Five nodes could draw, but the hidden sprite is skipped and the stencil's sprite counts towards
// the clip, which leaves three quads.
TEST_F(NullRendererTest, CountsWhatAFrameWouldDraw) {
    NullRenderer renderer;
    runtime().setRenderer(&renderer);
    scene()->addChild(ColorLayer::create(Color4B{0, 0, 0, 100}));
    Sprite* visible = Sprite::createWithTexture(bwtest::solidTexture(4, 4, kRed));
    scene()->addChild(visible);
    Sprite* hidden = Sprite::createWithTexture(bwtest::solidTexture(4, 4, kRed));
    hidden->setVisible(false);
    scene()->addChild(hidden);
    Node* stencil = Node::create();
    stencil->addChild(Sprite::createPlain(Size(10, 10)));
    ClipNode* clip = ClipNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(Sprite::createWithTexture(bwtest::solidTexture(4, 4, kRed)));
    scene()->addChild(clip);
    frames().step();
    EXPECT_EQ(renderer.getLastFrameCounts().quads, 3);  // layer, sprite, clipped sprite
    EXPECT_EQ(renderer.getLastFrameCounts().clips, 1);
    EXPECT_EQ(renderer.getLastFrameDrawCount(), 3);
    EXPECT_FALSE(renderer.producesPixels());
    EXPECT_FALSE(renderer.saveFrameToPng("/nonexistent/x.png"));
    visible->removeFromParent();
    frames().step();
    // The count covers the last frame alone: layer and clipped sprite make 2, where a running
    // total would give 5.
    EXPECT_EQ(renderer.getLastFrameDrawCount(), 2);
    // The renderer is a local the runtime only points to, so it is detached before it goes out of
    // scope.
    runtime().setRenderer(nullptr);
}

// ---- window renderer ----

TEST(SdlWindowRenderer, DrawsIntoAWindowUnderTheDummyDriver) {
    // SDL picks its video driver during initialisation, so the hint has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("render test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    {
        // The 400 x 200 design area is shown in a 200 x 100 window, a scale of one half, so the
        // 200 x 100 quad below covers 100 x 50 pixels. The enclosing block destroys the renderer
        // before its window.
        auto renderer = SdlRenderer::createForWindow(window, Size(400, 200));
        ASSERT_NE(renderer, nullptr);
        EXPECT_FALSE(renderer->isOffscreen());
        EXPECT_EQ(renderer->getOutputSize(), Size(200, 100));
        // Set before drawing, since the finished frame is read back afterwards by the capture and
        // the PNG save.
        renderer->setKeepFrames(true);
        renderer->beginFrame(Color4B{0, 0, 0, 255});
        TexturedQuad quad;
        quad.texture = Texture::white();
        quad.size = Size(200, 100);  // the left half of the design area, the bottom half
        quad.color = kGreen;
        renderer->drawQuad(quad);
        renderer->endFrame();
        FrameImage frame = FrameImage::capture(*renderer);
        ASSERT_EQ(frame.width, 200);
        ASSERT_EQ(frame.height, 100);
        // Here y counts upwards from the bottom: (50, 25) falls inside the quad, (150, 25) to its
        // right and (50, 75) above it.
        EXPECT_TRUE(colorNear(frame.at(50, 25), kGreen, 0));
        EXPECT_TRUE(colorNear(frame.at(150, 25), Color4B{0, 0, 0, 255}, 0));
        EXPECT_TRUE(colorNear(frame.at(50, 75), Color4B{0, 0, 0, 255}, 0));
        bwtest::TempDir dir;
        EXPECT_TRUE(renderer->saveFrameToPng(dir.file("window.png")));
        EXPECT_EQ(FrameImage::load(dir.file("window.png")).width, 200);
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    EXPECT_EQ(SdlRenderer::createForWindow(nullptr), nullptr);
}

}  // namespace
