#pragma once
// Pixel helpers for drawing tests: a captured frame with look-ups in design coordinates,
// colour comparison with a tolerance, and small generated images.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Math.h"

namespace engine {
class SdlRenderer;
class Texture;
}  // namespace engine

namespace bwtest {

// Opaque draws must match exactly; blends may round differently. The software renderer the
// tests draw with is deterministic, so a small margin is enough and still catches a wrong
// alpha of a few percent.
constexpr int kOpaqueTolerance = 0;
constexpr int kBlendTolerance = 8;

struct FrameImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    // The renderer's last finished frame; empty when it has none.
    static FrameImage capture(const engine::SdlRenderer& renderer);
    static FrameImage load(const std::string& path);

    bool empty() const { return width <= 0 || height <= 0; }
    // Pixel at column x, row y (origin top-left).
    engine::Color4B pixel(int x, int y) const;
    // Pixel under a point with origin bottom-left and y up, one unit per pixel.
    engine::Color4B at(float x, float y) const;
    int count(const std::function<bool(const engine::Color4B&)>& match) const;
    // Bounding box (origin bottom-left, y up, in pixels) of the matching pixels; empty when none.
    engine::Rect bounds(const std::function<bool(const engine::Color4B&)>& match) const;
};

::testing::AssertionResult colorNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                     int tolerance);
// Compares only r, g and b.
::testing::AssertionResult rgbNear(const engine::Color4B& actual, const engine::Color4B& expected,
                                   int tolerance);
std::string describe(const engine::Color4B& c);

// A matcher for `count` and `bounds`: r, g and b each within `tolerance` of `c`.
std::function<bool(const engine::Color4B&)> isColor(const engine::Color4B& c, int tolerance = 8);

std::vector<uint8_t> solidPixels(int width, int height, const engine::Color4B& color);
// Four quadrants: top-left, top-right, bottom-left, bottom-right as seen in the image.
std::vector<uint8_t> quadrantPixels(int width, int height, const engine::Color4B& topLeft,
                                    const engine::Color4B& topRight,
                                    const engine::Color4B& bottomLeft,
                                    const engine::Color4B& bottomRight);
// Autoreleased textures made from those pixels.
engine::Texture* solidTexture(int width, int height, const engine::Color4B& color);
engine::Texture* quadrantTexture(int width, int height, const engine::Color4B& topLeft,
                                 const engine::Color4B& topRight, const engine::Color4B& bottomLeft,
                                 const engine::Color4B& bottomRight);

// A fresh empty folder below the system temporary folder (path ends with "/"), removed by the
// destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

}  // namespace bwtest
