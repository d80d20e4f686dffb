// Image decoding and JPG writing through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"

namespace engine {

namespace {

// A surface over the image's bytes (not copied); null when the image is malformed.
SDL_Surface* wrap(const RgbaImage& image) {
    // The buffer may be larger than the image but not smaller, since SDL trusts the sizes it is
    // given: 2 x 2 pixels need at least 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() < std::size_t(image.width) * std::size_t(image.height) * 4)
        return nullptr;
    // SDL keeps this pointer and does not free it, so the image has to outlive the surface.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.pixels.data()),
                                              image.width, image.height, 32, image.width * 4,
                                              SDL_PIXELFORMAT_RGBA32);
}

// Takes ownership of `loaded`.
bool toRgba(SDL_Surface* loaded, RgbaImage& out) {
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the result is checked, so a failed conversion leaks nothing.
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    const std::size_t rowBytes = std::size_t(out.width) * 4;
    out.pixels.resize(rowBytes * std::size_t(out.height));
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because SDL may pad its rows: the pitch can exceed width * 4, while `out`
    // is packed without gaps.
    for (int y = 0; y < out.height; ++y)
        std::copy_n(src + std::size_t(y) * std::size_t(rgba->pitch), rowBytes,
                    out.pixels.data() + std::size_t(y) * rowBytes);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace

bool readImageFile(const std::string& path, RgbaImage& out) {
    return toRgba(IMG_Load(path.c_str()), out);
}

bool decodeImage(const std::vector<uint8_t>& bytes, RgbaImage& out) {
    // SDL takes the length as an int, so a larger buffer is refused before the cast could change
    // it.
    if (bytes.empty() || bytes.size() > std::size_t(INT32_MAX)) return false;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!source) return false;
    // The 1 has SDL_image close the stream whether or not decoding works. The stream reads `bytes`
    // in place, so they need to last only until this call returns.
    return toRgba(IMG_Load_RW(source, 1), out);
}

bool writeJpgFile(const std::string& path, const RgbaImage& image, int quality) {
    SDL_Surface* surface = wrap(image);
    if (!surface) return false;
    // The quality is brought into range first: 120 is written as 100.
    const bool ok = IMG_SaveJPG(surface, path.c_str(), std::clamp(quality, 0, 100)) == 0;
    if (!ok) log("ImageFile: cannot write \"%s\": %s", path.c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace engine
