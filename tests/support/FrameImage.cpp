/*
 * Holds images as rows of four-byte RGBA pixels, top row first, and answers questions about them
 * for drawing tests. An image comes from the renderer or a file; count and bounds then scan it
 * through pixel, with a matcher such as the one isColor makes. Design points and boxes have y
 * pointing up, so at and bounds flip rows by the height. The solid and quadrant makers fill the
 * same layout to feed textures.
 */
#include "support/FrameImage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "support/TempFolder.h"

using engine::Color4B;

namespace bwtest {

FrameImage FrameImage::capture(const engine::SdlRenderer& renderer) {
    FrameImage image;
    // A new empty image is returned on failure, so nothing half-filled by the call reaches the
    // test.
    if (!renderer.copyLastFrame(image.width, image.height, image.rgba)) return FrameImage{};
    return image;
}

FrameImage FrameImage::load(const std::string& path) {
    engine::RgbaImage decoded;
    FrameImage image;
    if (!engine::readImageFile(path, decoded)) return image;
    image.width = decoded.width;
    image.height = decoded.height;
    image.rgba = std::move(decoded.pixels);
    return image;
}

Color4B FrameImage::pixel(int x, int y) const {
    // Outside the image, and everywhere in an empty one, the answer is transparent black. A
    // matcher that ignores alpha, like that of isColor, takes it for black.
    if (x < 0 || y < 0 || x >= width || y >= height) return Color4B{0, 0, 0, 0};
    const uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
    return Color4B{p[0], p[1], p[2], p[3]};
}

Color4B FrameImage::at(float x, float y) const {
    // With height 100, y = 0.5 floors to 0 and reads row 99, the bottom one. A bare cast would
    // turn -0.5 into 0 and hit the edge pixel; floor gives -1, which falls outside.
    return pixel(int(std::floor(x)), height - 1 - int(std::floor(y)));
}

int FrameImage::count(const std::function<bool(const Color4B&)>& match) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += match(pixel(x, y)) ? 1 : 0;
    return n;
}

engine::Rect FrameImage::bounds(const std::function<bool(const Color4B&)>& match) const {
    // The limits start inverted so that the first match sets all four; maxX still at -1 afterwards
    // means nothing matched.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (!match(pixel(x, y))) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // Both ends are inclusive, hence the + 1 in the sizes. In an image 100 high, matches in rows
    // 10 to 19 give y = 100 - 1 - 19 = 80 and height 10.
    if (maxX < 0) return engine::Rect();
    // Rows counted from the top become y from the bottom.
    return engine::Rect(float(minX), float(height - 1 - maxY), float(maxX - minX + 1),
                        float(maxY - minY + 1));
}

std::string describe(const Color4B& c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c.r, c.g, c.b, c.a);
    return buf;
}

namespace {
::testing::AssertionResult compare(const Color4B& actual, const Color4B& expected, int tolerance,
                                   bool withAlpha) {
    const int dr = std::abs(actual.r - expected.r), dg = std::abs(actual.g - expected.g);
    const int db = std::abs(actual.b - expected.b), da = std::abs(actual.a - expected.a);
    if (dr <= tolerance && dg <= tolerance && db <= tolerance && (!withAlpha || da <= tolerance))
        return ::testing::AssertionSuccess();
    // The message shows alpha even when it was left out of the comparison.
    return ::testing::AssertionFailure() << "colour " << describe(actual) << ", expected "
                                         << describe(expected) << " within " << tolerance;
}
}  // namespace

::testing::AssertionResult colorNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    return compare(actual, expected, tolerance, true);
}

::testing::AssertionResult rgbNear(const Color4B& actual, const Color4B& expected, int tolerance) {
    return compare(actual, expected, tolerance, false);
}

std::function<bool(const Color4B&)> isColor(const Color4B& c, int tolerance) {
    // The colour is captured by value, so the matcher can outlive the argument it was made from.
    return [c, tolerance](const Color4B& p) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
               std::abs(p.b - c.b) <= tolerance;
    };
}

std::vector<uint8_t> solidPixels(int width, int height, const Color4B& color) {
    return quadrantPixels(width, height, color, color, color, color);
}

std::vector<uint8_t> quadrantPixels(int width, int height, const Color4B& topLeft,
                                    const Color4B& topRight, const Color4B& bottomLeft,
                                    const Color4B& bottomRight) {
    std::vector<uint8_t> px(std::size_t(width) * std::size_t(height) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Integer halving gives the spare row or column of an odd size to the bottom or right:
            // at width 5, columns 0 and 1 are left, 2 to 4 right.
            const bool top = y < height / 2, left = x < width / 2;
            const Color4B& c = top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
            uint8_t* p = &px[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return px;
}

engine::Texture* solidTexture(int width, int height, const Color4B& color) {
    // The pixel vector is a temporary that lives until this statement ends, so its data pointer is
    // valid for the call but not after it.
    return engine::Texture::createFromRGBA(width, height, solidPixels(width, height, color).data());
}

engine::Texture* quadrantTexture(int width, int height, const Color4B& topLeft, const Color4B& topRight,
                                 const Color4B& bottomLeft, const Color4B& bottomRight) {
    return engine::Texture::createFromRGBA(
        width, height, quadrantPixels(width, height, topLeft, topRight, bottomLeft, bottomRight).data());
}

TempDir::TempDir() {
    const std::filesystem::path folder = makeTempFolder("bw-test-");
    // An empty path_ records that no folder was made, and the destructor then removes nothing.
    if (!folder.empty()) path_ = folder.string() + "/";
}

TempDir::~TempDir() {
    if (path_.empty()) return;
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace bwtest
