#pragma once
// Bitmap fonts in the AngelCode BMFont text format (".fnt"): "info", "common", "page",
// "chars", "char", "kernings" and "kerning" lines of key=value pairs. Page images load
// through the texture cache, relative to the .fnt file's folder. Parsed fonts are shared
// through BitmapFontCache.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture;

struct BitmapGlyph {
    char32_t id = 0;
    Rect source;       // texels in the page, origin top-left
    int xOffset = 0;   // from the pen to the glyph's left edge
    int yOffset = 0;   // from the line's top to the glyph's top edge (down)
    int xAdvance = 0;
    int page = 0;
};

// One glyph quad placed by a layout, in label units (origin bottom-left, y up).
struct PlacedGlyph {
    const BitmapGlyph* glyph = nullptr;
    Rect dest;
};

struct BitmapTextLayout {
    std::vector<PlacedGlyph> glyphs;
    Size size;
    int lineCount = 0;
};

class BitmapFont : public Ref {
public:
    // Parses the text of a .fnt file. `baseDir` is the folder page names are relative to.
    // Null when the text is not a usable font; `error` then says why.
    static BitmapFont* parse(const std::string& text, const std::string& baseDir, std::string* error);

    int getLineHeight() const { return lineHeight_; }
    int getBase() const { return base_; }
    int getFontSize() const { return fontSize_; }
    const std::string& getFace() const { return face_; }
    const BitmapGlyph* getGlyph(char32_t id) const;
    std::size_t getGlyphCount() const { return glyphs_.size(); }
    int getKerning(char32_t first, char32_t second) const;
    std::size_t getPageCount() const { return pageFiles_.size(); }
    const std::string& getPageFile(int page) const { return pageFiles_.at(std::size_t(page)); }
    // The page image, loaded on first use; null when it is missing (logged once).
    Texture* getPageTexture(int page) const;

    // Width of one line of text (pen advance plus kerning, or the last glyph's right edge
    // when that reaches further).
    float measure(const std::u32string& text) const;
    // Lays out the text: lines at every '\n' and word-wrapped at maxLineWidth (0 = none),
    // aligned left (0), centre (1) or right (2) within the widest line.
    BitmapTextLayout layout(const std::string& text, float maxLineWidth, int align) const;

private:
    BitmapFont() = default;
    ~BitmapFont() override;
    float spaceAdvance() const;

    std::string face_;
    int fontSize_ = 0;
    int lineHeight_ = 0;
    int base_ = 0;
    int scaleW_ = 0, scaleH_ = 0;
    std::string baseDir_;
    std::vector<std::string> pageFiles_;
    mutable std::vector<Texture*> pageTextures_;  // retained, loaded lazily
    mutable std::vector<bool> pageTried_;
    std::unordered_map<char32_t, BitmapGlyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, int> kerning_;
};

class BitmapFontCache {
public:
    static BitmapFontCache& instance();
    // The parsed font of a .fnt file (found through the search paths); null, logged once per
    // name, when the file is missing or malformed.
    BitmapFont* get(const std::string& fntFile);
    void clear();

private:
    BitmapFontCache() = default;
    ~BitmapFontCache();
    std::map<std::string, BitmapFont*> fonts_;  // retained
    std::set<std::string> failed_;
};

}  // namespace engine
