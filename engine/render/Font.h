#pragma once
// TrueType fonts: a cache of opened faces keyed by file, size and outline,
// the default font used when a font file is missing, text measuring and rasterising, and the
// UTF-8 and word-wrap helpers shared with the bitmap fonts.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/FontFace.h"

namespace engine {

// Decodes UTF-8 into code points; a malformed byte reads as U+FFFD.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

// Splits text into lines: at every '\n', and, when maxWidth > 0, before a word that would
// make the line wider than maxWidth. Words are runs between spaces; CJK characters may break
// anywhere; a word wider than a whole line is broken between characters. `measure` returns
// the width of a piece of text.
std::vector<std::u32string> wrapText(const std::u32string& text, float maxWidth,
                                     const std::function<float(const std::u32string&)>& measure);

// An RGBA image, rows top to bottom.
struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct TextStyle {
    Color4B color{255, 255, 255, 255};
    int outlineWidth = 0;  // 0: none
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset;     // design units, y up
    float maxLineWidth = 0;
    int align = 0;         // 0 left, 1 centre, 2 right
};

// Result of laying out a block of TrueType text.
struct TextBlock {
    std::vector<std::u32string> lines;
    std::vector<int> lineWidths;
    Size size;  // the text block, outline included, shadow excluded
};

class TrueTypeFont {
public:
    ~TrueTypeFont();
    TrueTypeFont(const TrueTypeFont&) = delete;
    TrueTypeFont& operator=(const TrueTypeFont&) = delete;

    const std::string& getPath() const { return path_; }
    int getPointSize() const { return size_; }
    int getLineSkip() const;
    int measure(const std::u32string& text) const;

    TextBlock layout(const std::string& text, const TextStyle& style) const;
    // The whole block with shadow; `textOrigin` receives where the block's top-left corner
    // lies in the image (in pixels, y down).
    TextImage render(const TextBlock& block, const TextStyle& style, int* textOriginX,
                     int* textOriginY) const;

private:
    friend class FontCache;
    TrueTypeFont(std::unique_ptr<FontFace> fill, std::unique_ptr<FontFace> outline, std::string path,
                 int size, int outlineWidth);
    std::unique_ptr<FontFace> fill_;
    std::unique_ptr<FontFace> outline_;  // the same face outlined, or null
    std::string path_;
    int size_ = 0;
    int outlineWidth_ = 0;
};

class FontCache {
public:
    static FontCache& instance();
    // The font for a file name (through the search paths) at a size. A missing or unreadable
    // file gives the default font (logged once per name); null only when that is missing too.
    TrueTypeFont* get(const std::string& fontFile, int size, int outlineWidth = 0);
    // The default font at a size.
    TrueTypeFont* getDefault(int size, int outlineWidth = 0);
    // Full path of the default font, or "" when it cannot be found.
    std::string defaultFontPath() const;
    void clear();

private:
    FontCache() = default;
    ~FontCache();
    bool ensureInit();
    TrueTypeFont* open(const std::string& path, int size, int outlineWidth);

    bool initTried_ = false, initOk_ = false;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<TrueTypeFont>> fonts_;
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
