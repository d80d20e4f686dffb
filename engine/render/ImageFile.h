#pragma once
// Image files on disk: decode PNG or JPG to RGBA (8 bits per channel, rows top to bottom) and
// write RGBA as PNG or JPG (screenshots, generated images).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// `path` is a real file path (not looked up); false when it cannot be read or decoded.
bool readImageFile(const std::string& path, RgbaImage& out);
// The same from the file's bytes already in memory.
bool decodeImage(const std::vector<uint8_t>& bytes, RgbaImage& out);
bool writePngFile(const std::string& path, const RgbaImage& image);
// quality 0..100
bool writeJpgFile(const std::string& path, const RgbaImage& image, int quality = 90);

}  // namespace engine
