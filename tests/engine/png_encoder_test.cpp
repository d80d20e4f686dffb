// PNG files of frames: what image tools decode (SDL_image here) is exactly the frame, opaque or
// not, in either byte order, with padded rows; the same frame gives the same bytes; sizes that
// cannot be encoded and folders that cannot be written are refused.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "support/FrameImage.h"

namespace {

using engine::PixelLayout;
using engine::RgbaImage;

// A file that cannot be opened gives an empty vector and no error, so callers check the size
// before they trust the bytes.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels with smooth and noisy parts, alpha everywhere (or opaque).
std::vector<uint8_t> testPixels(int width, int height, bool opaque, uint32_t seed) {
    // The standard fixes the output of mt19937, so a given size and seed yield the same pixels on
    // every platform.
    std::mt19937 rng(seed);
    std::vector<uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &px[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // Splits the image into blocks of 7 by 5 pixels, with noise where the sum of the block
            // indices is divisible by 3. The block at the origin is therefore noisy.
            const bool noisy = (x / 7 + y / 5) % 3 == 0;
            // The casts keep the low 8 bits: at x = 100 the ramp value 300 becomes 44.
            p[0] = noisy ? uint8_t(rng()) : uint8_t(x * 3);
            p[1] = noisy ? uint8_t(rng()) : uint8_t(y * 5);
            p[2] = uint8_t(x ^ y);
            // In the 1 x 1 translucent case the only pixel is noisy, so its alpha comes from the
            // generator. The test needs it to be below 255, so a different seed could change the
            // expected colour type.
            p[3] = opaque ? 255 : uint8_t(noisy ? rng() : 255 - x);
        }
    }
    return px;
}

TEST(PngEncoderTest, DecodedFilesAreExactlyThePixels) {
    struct Case {
        const char* name;
        int width, height;
        bool opaque;
    };
    // The sizes cover single rows and columns, odd widths and whole frames. A row of 60000 pixels
    // takes 240000 bytes, far more than the 32768 bytes a deflate match can reach back.
    const Case cases[] = {
        {"one pixel", 1, 1, true},
        {"one translucent pixel", 1, 1, false},
        {"a column", 1, 37, false},
        {"a row", 301, 1, true},
        {"odd sizes, opaque", 131, 77, true},
        {"odd sizes, with alpha", 131, 77, false},
        {"a frame", 1334, 750, true},
        {"a frame with alpha", 1334, 750, false},
        {"three long rows", 60000, 3, false},
    };
    bwtest::TempDir dir;
    for (const Case& c : cases) {
        // Names the case in each failure message, since all cases share the same assertions.
        SCOPED_TRACE(c.name);
        RgbaImage image;
        image.width = c.width;
        image.height = c.height;
        image.pixels = testPixels(c.width, c.height, c.opaque, 7u + uint32_t(c.width));
        const std::string path = dir.file("image.png");
        ASSERT_TRUE(engine::writePngFile(path, image));
        RgbaImage decoded;
        ASSERT_TRUE(engine::readImageFile(path, decoded));
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // Comparing inside EXPECT_TRUE avoids printing whole pixel vectors when they differ.
        EXPECT_TRUE(decoded.pixels == image.pixels);
        // An opaque image is stored without alpha (colour type 2 in the header), so smaller.
        const std::vector<uint8_t> bytes = readBytes(path);
        // The colour type is at index 25: 8 signature bytes, 4 for the chunk length, 4 for its
        // type, 4 each for width and height, and 1 for the bit depth come before it. The value 6
        // means colour with alpha.
        ASSERT_GT(bytes.size(), 26u);
        EXPECT_EQ(bytes[25], c.opaque ? 2 : 6);
    }
}

TEST(PngEncoderTest, PaddedRowsAndOtherByteOrdersComeOutAsRgba) {
    const int width = 45, height = 20;
    const std::vector<uint8_t> rgba = testPixels(width, height, false, 99);
    // Blue, green, red, alpha in memory, rows padded to 200 bytes with junk.
    const std::size_t stride = 200;
    // A row has 45 * 4 = 180 bytes of pixels, which leaves 20 bytes of 0xab at its end. If the
    // encoder ignored the stride, these would show up as pixels.
    std::vector<uint8_t> bgra(stride * height, 0xab);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* s = &rgba[(std::size_t(y) * width + x) * 4];
            uint8_t* d = &bgra[std::size_t(y) * stride + std::size_t(x) * 4];
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    bwtest::TempDir dir;
    // The layout gives the byte positions of red, green, blue and alpha within a pixel, so red is
    // read from byte 2 and blue from byte 0.
    ASSERT_TRUE(engine::writePng(dir.file("bgra.png"), width, height, bgra.data(), stride,
                                 PixelLayout{2, 1, 0, 3}));
    RgbaImage decoded;
    ASSERT_TRUE(engine::readImageFile(dir.file("bgra.png"), decoded));
    EXPECT_TRUE(decoded.pixels == rgba);
}

// Repeats the whole drawing on a second renderer instead of saving one frame twice. Both the
// drawing and the encoding must therefore be repeatable.
TEST(PngEncoderTest, TheSameFrameGivesTheSameBytes) {
    // A busy frame: a gradient of blended layers and rotated translucent sprites.
    auto draw = [] {
        auto renderer = engine::SdlRenderer::createOffscreen(640, 360);
        engine::RefPtr<engine::Node> root(engine::Node::create());
        root->addChild(engine::ColorLayer::create(engine::Color4B{20, 30, 60, 255}, 640, 360));
        root->addChild(engine::ColorLayer::create(engine::Color4B{200, 120, 40, 90}, 320, 360));
        engine::Texture* texture = bwtest::quadrantTexture(
            24, 24, engine::Color4B{255, 0, 0, 255}, engine::Color4B{0, 255, 0, 128},
            engine::Color4B{0, 0, 255, 64}, engine::Color4B{255, 255, 255, 200});
        for (int i = 0; i < 60; ++i) {
            // The factors 97 and 53 scatter the sprites over the frame so that many overlap. For i
            // = 7 the x position is 20 + 679 % 600 = 99.
            engine::Sprite* s = engine::Sprite::createWithTexture(texture);
            s->setPosition(float(20 + (i * 97) % 600), float(20 + (i * 53) % 320));
            // The extra half degree keeps every sprite off right angles, so edges and blending
            // really are computed.
            s->setRotation(float(i * 37 % 360) + 0.5f);
            s->setScale(0.75f + float(i % 5) * 0.25f);
            root->addChild(s);
        }
        renderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        root->visit(*renderer, engine::Affine::identity(), false);
        renderer->endFrame();
        // Created objects wait in the release pool, so it is drained only after the frame has been
        // drawn. Draining earlier could destroy the texture before a sprite holds it.
        engine::ReleasePool::instance().drain();
        return renderer;
    };
    bwtest::TempDir dir;
    auto first = draw();
    auto second = draw();
    ASSERT_TRUE(first->saveFrameToPng(dir.file("a.png")));
    ASSERT_TRUE(second->saveFrameToPng(dir.file("b.png")));
    const std::vector<uint8_t> a = readBytes(dir.file("a.png"));
    // Two missing files would both read as empty and compare equal, so the size is checked first.
    EXPECT_GT(a.size(), 1000u);
    EXPECT_TRUE(a == readBytes(dir.file("b.png")));

    // And the file holds the frame exactly.
    const bwtest::FrameImage frame = bwtest::FrameImage::capture(*first);
    const bwtest::FrameImage png = bwtest::FrameImage::load(dir.file("a.png"));
    ASSERT_EQ(png.width, frame.width);
    ASSERT_EQ(png.height, frame.height);
    EXPECT_TRUE(png.rgba == frame.rgba);
    // Counts pixels with exactly the background colour, which shows that the frame has real
    // content and is not blank.
    EXPECT_GT(frame.count(bwtest::isColor(engine::Color4B{20, 30, 60, 255}, 0)), 1000);
}

TEST(PngEncoderTest, ImpossibleSizesAndUnwritableFoldersAreRefused) {
    // Holds exactly 4 x 4 pixels of 4 bytes, so 16 is the smallest stride that fits a row.
    const std::vector<uint8_t> px(16 * 4, 255);
    EXPECT_TRUE(engine::encodePng(0, 4, px.data(), 16).empty());
    EXPECT_TRUE(engine::encodePng(4, -1, px.data(), 16).empty());
    EXPECT_TRUE(engine::encodePng(4, 4, nullptr, 16).empty());
    EXPECT_TRUE(engine::encodePng(4, 4, px.data(), 15).empty());  // rows overlap
    // The same buffer is accepted with valid arguments, so the refusals above come from the one
    // argument changed in each.
    EXPECT_FALSE(engine::encodePng(4, 4, px.data(), 16).empty());
    bwtest::TempDir dir;
    // The subfolder does not exist, and the writer is expected to fail rather than create it.
    EXPECT_FALSE(engine::writePng(dir.file("missing/x.png"), 4, 4, px.data(), 16));
    EXPECT_FALSE(engine::writePng(dir.file("empty.png"), 0, 0, px.data(), 16));
    // A refused size must not leave an empty file behind either.
    EXPECT_FALSE(std::ifstream(dir.file("empty.png")).good());
}

}  // namespace
