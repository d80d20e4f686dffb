// Font faces through SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "engine/base/Log.h"
#include "engine/render/FontFace.h"

namespace engine {

namespace {

// The alpha channel of a rendered line; takes ownership of `surface`.
bool surfaceCoverage(SDL_Surface* surface, std::vector<uint8_t>& out, int& w, int& h) {
    // A null surface, which is how a failed render in rasterize arrives, returns false with out, w
    // and h untouched.
    if (!surface) return false;
    // ARGB8888 is a packed 32-bit format, so alpha is the top byte of each uint32_t on any byte
    // order: 0x80FFFFFF >> 24 gives 0x80.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    // Freed before the conversion is checked, so the source is released on both outcomes.
    SDL_FreeSurface(surface);
    if (!argb) return false;
    w = argb->w;
    h = argb->h;
    out.assign(std::size_t(w) * std::size_t(h), 0);
    SDL_LockSurface(argb);
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch in bytes because SDL may pad them past w * 4; the output is
        // packed at w bytes per row.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                             std::ptrdiff_t(y) * argb->pitch);
        for (int x = 0; x < w; ++x) out[std::size_t(y) * std::size_t(w) + std::size_t(x)] = uint8_t(row[x] >> 24);
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

class TtfFace final : public FontFace {
public:
    explicit TtfFace(TTF_Font* font) : font_(font) {}
    ~TtfFace() override {
        // Faces outlive TTF_Quit only if the cache is torn down after it; guard against that.
        if (TTF_WasInit()) TTF_CloseFont(font_);
    }
    // The destructor closes font_, so a copy would close the same font twice.
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    int height() const override { return TTF_FontHeight(font_); }
    int measure(const std::string& utf8) const override {
        int w = 0, h = 0;
        // -1 marks failure, which keeps it distinct from a genuine width of 0.
        return TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) == 0 ? w : -1;
    }
    bool rasterize(const std::string& utf8, std::vector<uint8_t>& coverage, int& w, int& h) const override {
        const SDL_Color white{255, 255, 255, 255};
        return surfaceCoverage(TTF_RenderUTF8_Blended(font_, utf8.c_str(), white), coverage, w, h);
    }

private:
    TTF_Font* font_;
};

}  // namespace

bool initFontBackend() {
    // TTF_Init counts its calls, so testing TTF_WasInit first keeps repeated calls from raising
    // that count.
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    log("font: TTF_Init failed: %s", TTF_GetError());
    return false;
}

std::unique_ptr<FontFace> openFontFace(const std::string& path, int pointSize, int outlineWidth) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), pointSize);
    if (!font) return nullptr;
    // Set before the face is wrapped, so its measuring and rendering both use the outlined font.
    if (outlineWidth > 0) TTF_SetFontOutline(font, outlineWidth);
    return std::make_unique<TtfFace>(font);
}

}  // namespace engine
