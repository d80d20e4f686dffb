/*
 * Checks that the pixel buffer holds at least width x height x 4 bytes before passing its tightly
 * packed rows to the PNG encoder.
 */
#include "engine/render/ImageFile.h"

#include <cstdint>

#include "engine/render/PngEncoder.h"

namespace engine {

bool writePngFile(const std::string& path, const RgbaImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
        return false;
    return writePng(path, image.width, image.height, image.pixels.data(), std::size_t(image.width) * 4);
}

}  // namespace engine
