#pragma once
// PNG encoding of 8-bit frames, made for speed: every row filtered against the one above and
// compressed at zlib's fastest level, a large image in four bands of rows on threads of their
// own (joined before the call returns). Opaque images are stored without their alpha channel.
// The same pixels always give the same bytes, whatever the machine.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Byte positions of red, green, blue and alpha inside a 4-byte pixel.
struct PixelLayout {
    uint8_t r = 0, g = 1, b = 2, a = 3;
};

// Pixels are 4 bytes each, rows top to bottom, `stride` bytes apart. Empty when the size is
// not positive or too large.
std::vector<uint8_t> encodePng(int width, int height, const uint8_t* pixels, std::size_t stride,
                               PixelLayout layout = {});
// Writes the encoded image to `path`; false (logged, nothing left behind) when that fails.
bool writePng(const std::string& path, int width, int height, const uint8_t* pixels,
              std::size_t stride, PixelLayout layout = {});

}  // namespace engine
