#pragma once
// One opened TrueType face at one size, as the font backend (render/sdl: SDL_ttf) measures
// and rasterises it. TrueTypeFont lays out and composites on top of it.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class FontFace {
public:
    virtual ~FontFace() = default;
    // Distance between the baselines of two lines, and the height of one line, in pixels.
    virtual int lineSkip() const = 0;
    virtual int height() const = 0;
    // The width of one line of UTF-8 text in pixels; -1 when it cannot be measured.
    virtual int measure(const std::string& utf8) const = 0;
    // The alpha coverage (w x h, rows top to bottom) of one line; false when nothing is drawn.
    virtual bool rasterize(const std::string& utf8, std::vector<uint8_t>& coverage, int& w,
                           int& h) const = 0;
};

// The backend's start; false (logged) when fonts cannot be drawn at all.
bool initFontBackend();
// The face in `path` at `pointSize`, outlined by `outlineWidth` pixels when above 0; null when
// the file cannot be opened as a font.
std::unique_ptr<FontFace> openFontFace(const std::string& path, int pointSize, int outlineWidth);

}  // namespace engine
