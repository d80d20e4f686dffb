/*
 * Turns UTF-8 text into laid-out lines and then into an RGBA image, with fonts shared through a
 * cache. A caller gets a font from FontCache, calls layout to wrap and measure the text, and
 * passes the resulting block to render. The block must come from the same font, because its line
 * widths and size already include that font's metrics and outline. The cache owns the fonts and
 * hands out plain pointers, which end with clear.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr const char* kDefaultFontName = "fonts/DejaVuSans.ttf";
constexpr const char* kSystemDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Guards against absurd sizes asked for by content.
constexpr int kMaxPointSize = 512;

bool isBreakAnywhere(char32_t c) {
    // CJK scripts, kana, hangul and full-width forms are written without spaces.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

bool isSpace(char32_t c) { return c == U' ' || c == U'\t'; }

void trimTrailingSpaces(std::u32string& line) {
    while (!line.empty() && isSpace(line.back())) line.pop_back();
}

// Non-premultiplied "over" of one pixel of colour (r, g, b) and opacity `sa`.
void blendPixel(TextImage& dst, int x, int y, uint8_t r, uint8_t g, uint8_t b, float sa) {
    // Leaving at zero opacity also keeps the division in `mix` valid: past this point `oa` is at
    // least `sa`, so it is above zero.
    if (sa <= 0 || x < 0 || y < 0 || x >= dst.width || y >= dst.height) return;
    uint8_t* d = &dst.rgba[(std::size_t(y) * std::size_t(dst.width) + std::size_t(x)) * 4];
    float da = d[3] / 255.0f;
    // Half-opaque red over opaque black gives oa 1 and red 128. Over an empty pixel oa is 0.5
    // while red stays 255: colour is stored undimmed and only the alpha drops.
    float oa = sa + da * (1 - sa);
    auto mix = [&](float s, float dc) { return (s * sa + dc * da * (1 - sa)) / oa; };
    d[0] = uint8_t(std::lround(mix(r, d[0])));
    d[1] = uint8_t(std::lround(mix(g, d[1])));
    d[2] = uint8_t(std::lround(mix(b, d[2])));
    d[3] = uint8_t(std::lround(oa * 255));
}

// Composites an alpha coverage map (w x h) in `color` over the image at (x, y).
void blendCoverage(TextImage& dst, const std::vector<uint8_t>& coverage, int w, int h, int x,
                   int y, const Color4B& color) {
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // Glyph coverage and the colour's own alpha multiply: 128 and 128 give about 0.25.
            float sa = coverage[std::size_t(row) * std::size_t(w) + std::size_t(col)] / 255.0f *
                       (color.a / 255.0f);
            blendPixel(dst, x + col, y + row, color.r, color.g, color.b, sa);
        }
    }
}

}  // namespace

// Never fails: a byte that starts no valid sequence becomes U+FFFD and decoding resumes at the
// very next byte, so one bad byte does not swallow the good text after it.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0, n = text.size();
    while (i < n) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte's high bits tell how many bytes follow: 110 one, 1110 two, 11110 three. A
        // stray continuation byte gets 0 and is treated as invalid.
        int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : 0;
        // The last byte of the sequence must lie inside the text, so a sequence cut off at the end
        // is not read past it.
        bool ok = extra > 0 && i + std::size_t(extra) < n;
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // following bytes. For C3 A9 that is 3, and 3 << 6 | 0x29 gives U+00E9.
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; ok && k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF are no characters even when the bytes are well
        // formed. Stepping one byte means that ED A0 80 comes out as three replacements.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Does no checking of its own; it relies on valid code points, as decodeUtf8 yields them. U+20AC
// takes the three-byte branch and becomes E2 82 AC.
std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// Each newline ends a paragraph, and each paragraph gives at least one line, so blank lines
// survive: "a\n" gives "a" and an empty line, and empty text gives one empty line. Within a
// paragraph lines are filled greedily, token by token, as far as `measure` allows.
std::vector<std::u32string> wrapText(const std::u32string& text, float maxWidth,
                                     const std::function<float(const std::u32string&)>& measure) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find(U'\n', start);
        std::u32string para = text.substr(start, nl == std::u32string::npos ? std::u32string::npos : nl - start);
        // Without a limit the paragraph is taken as it is, trailing spaces included.
        if (maxWidth <= 0) {
            lines.push_back(para);
        } else {
            // Tokens: a run of spaces, a single break-anywhere character, or a word.
            std::vector<std::u32string> tokens;
            // "ab  c" splits into "ab", the two spaces and "c". Every token has at least one
            // character, which the token[0] tests below depend on.
            for (std::size_t i = 0; i < para.size();) {
                std::size_t j = i + 1;
                if (isSpace(para[i])) {
                    while (j < para.size() && isSpace(para[j])) ++j;
                } else if (!isBreakAnywhere(para[i])) {
                    while (j < para.size() && !isSpace(para[j]) && !isBreakAnywhere(para[j])) ++j;
                }
                tokens.push_back(para.substr(i, j - i));
                i = j;
            }
            std::u32string line;
            auto flush = [&] {
                trimTrailingSpaces(line);
                lines.push_back(line);
                line.clear();
            };
            for (const auto& token : tokens) {
                if (isSpace(token[0]) && line.empty() && !lines.empty()) continue;  // no leading spaces after a wrap
                std::u32string candidate = line + token;
                std::u32string trimmed = candidate;
                trimTrailingSpaces(trimmed);
                // Measured without trailing spaces, so a space at the line's end never forces a
                // wrap. The line itself keeps them, because a word may still follow.
                if (measure(trimmed) <= maxWidth || trimmed.empty()) {
                    line = candidate;
                    continue;
                }
                if (!line.empty()) {
                    flush();
                    if (isSpace(token[0])) continue;
                }
                // The token did not fit behind the old line but fits alone, so it opens the next
                // one.
                if (measure(token) <= maxWidth) {
                    line = token;
                    continue;
                }
                // A word wider than the whole line: break it between characters.
                for (char32_t c : token) {
                    std::u32string next = line + c;
                    // The empty-line test puts at least one character on each line, even one wider
                    // than the limit. With characters 10 wide and a limit of 25, "abcde" gives
                    // "ab" and "cd", and "e" stays in `line` for the next token to join.
                    if (!line.empty() && measure(next) > maxWidth) {
                        flush();
                        next = std::u32string(1, c);
                    }
                    line = next;
                }
            }
            trimTrailingSpaces(line);
            lines.push_back(line);
        }
        if (nl == std::u32string::npos) break;
        start = nl + 1;
    }
    return lines;
}

// ---- TrueTypeFont ------------------------------------------------------------------------

TrueTypeFont::TrueTypeFont(std::unique_ptr<FontFace> fill, std::unique_ptr<FontFace> outline,
                           std::string path, int size, int outlineWidth)
    : fill_(std::move(fill)), outline_(std::move(outline)), path_(std::move(path)), size_(size),
      outlineWidth_(outlineWidth) {}

TrueTypeFont::~TrueTypeFont() = default;

// The larger of the two, so that a font whose line skip is smaller than its height does not
// overlap its own lines.
int TrueTypeFont::getLineSkip() const { return std::max(fill_->lineSkip(), fill_->height()); }

// The outline adds its width on both sides: 40 with an outline of 2 measures 44. A negative width
// from the font face counts as 0.
int TrueTypeFont::measure(const std::u32string& text) const {
    if (text.empty()) return 0;
    const int w = fill_->measure(encodeUtf8(text));
    return w < 0 ? 0 : w + 2 * outlineWidth_;
}

// lineWidths runs parallel to lines, and render indexes both together. Empty text returns a
// default block with no lines.
TextBlock TrueTypeFont::layout(const std::string& text, const TextStyle& style) const {
    TextBlock block;
    if (text.empty()) return block;
    block.lines = wrapText(decodeUtf8(text), style.maxLineWidth,
                           [this](const std::u32string& s) { return float(measure(s)); });
    int widest = 0;
    for (const auto& line : block.lines) {
        int w = measure(line);
        block.lineWidths.push_back(w);
        widest = std::max(widest, w);
    }
    int lines = int(block.lines.size());
    // The last line takes the full font height, not the skip: three lines with skip 20, height 18
    // and outline 1 need 2 * 20 + 18 + 2 = 60.
    int height = (lines - 1) * getLineSkip() + fill_->height() + 2 * outlineWidth_;
    block.size = Size(float(widest), float(height));
    return block;
}

// Both origin pointers are written on every return and must not be null. They give the text
// block's top-left corner within the image, which moves off 0 when the shadow falls to the left or
// above.
TextImage TrueTypeFont::render(const TextBlock& block, const TextStyle& style, int* textOriginX,
                               int* textOriginY) const {
    int blockW = int(block.size.width), blockH = int(block.size.height);
    TextImage text;
    text.width = blockW;
    text.height = blockH;
    text.rgba.assign(std::size_t(blockW) * std::size_t(blockH) * 4, 0);
    std::vector<uint8_t> coverage;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        // An empty line draws nothing but still takes up its row, since y comes from the index.
        if (block.lines[i].empty()) continue;
        std::string utf8 = encodeUtf8(block.lines[i]);
        float slack = float(blockW - block.lineWidths[i]);
        int x = style.align == 1 ? int(slack / 2) : style.align == 2 ? int(slack) : 0;
        int y = int(i) * getLineSkip();
        int w = 0, h = 0;
        // The outline goes first so that the fill lands on top of it. Its glyphs reach
        // outlineWidth_ further on each side, which is why the fill is shifted by that much.
        if (outline_ && outlineWidth_ > 0 && outline_->rasterize(utf8, coverage, w, h)) {
            blendCoverage(text, coverage, w, h, x, y, style.outlineColor);
        }
        if (fill_->rasterize(utf8, coverage, w, h)) {
            blendCoverage(text, coverage, w, h, x + outlineWidth_, y + outlineWidth_, style.color);
        }
    }
    if (!style.shadow) {
        *textOriginX = 0;
        *textOriginY = 0;
        return text;
    }
    int sx = int(std::lround(style.shadowOffset.x));
    int sy = int(std::lround(-style.shadowOffset.y));  // image rows grow downwards
    TextImage out;
    // The image grows by the shadow's shift and the text moves only for a negative one. With sx 3
    // and sy 2 the text stays at (0, 0) and the shadow is at (3, 2); with -3 and -2 the text moves
    // to (3, 2) and the shadow is at (0, 0).
    out.width = blockW + std::abs(sx);
    out.height = blockH + std::abs(sy);
    out.rgba.assign(std::size_t(out.width) * std::size_t(out.height) * 4, 0);
    int ox = std::max(0, -sx), oy = std::max(0, -sy);
    coverage.assign(std::size_t(blockW) * std::size_t(blockH), 0);
    // The finished text's alpha is the shadow's shape, so the outline casts a shadow too.
    for (std::size_t p = 0; p < coverage.size(); ++p) coverage[p] = text.rgba[p * 4 + 3];
    blendCoverage(out, coverage, blockW, blockH, ox + sx, oy + sy, style.shadowColor);
    // The text is blended over the shadow rather than copied, so the shadow shows through its soft
    // edges.
    for (int y = 0; y < blockH; ++y) {
        for (int x = 0; x < blockW; ++x) {
            const uint8_t* s = &text.rgba[(std::size_t(y) * std::size_t(blockW) + std::size_t(x)) * 4];
            blendPixel(out, ox + x, oy + y, s[0], s[1], s[2], s[3] / 255.0f);
        }
    }
    *textOriginX = ox;
    *textOriginY = oy;
    return out;
}

// ---- FontCache ---------------------------------------------------------------------------

FontCache& FontCache::instance() {
    static FontCache cache;
    return cache;
}

FontCache::~FontCache() { fonts_.clear(); }

// Tries the backend once and remembers the answer; after a failure each later request returns null
// without another try.
bool FontCache::ensureInit() {
    if (!initTried_) {
        initTried_ = true;
        initOk_ = initFontBackend();
    }
    return initOk_;
}

std::string FontCache::defaultFontPath() const {
    std::string path = Files::instance().fullPathFor(kDefaultFontName);
    if (!path.empty()) return path;
    return Files::instance().fullPathFor(kSystemDefaultFont);
}

// Fonts are kept by path, size and the outline width asked for. A path that cannot be opened is
// not remembered and is tried again on the next request.
TrueTypeFont* FontCache::open(const std::string& path, int size, int outlineWidth) {
    auto key = std::make_tuple(path, size, outlineWidth);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::unique_ptr<FontFace> fill = openFontFace(path, size, 0);
    if (!fill) return nullptr;
    std::unique_ptr<FontFace> outline = outlineWidth > 0 ? openFontFace(path, size, outlineWidth) : nullptr;
    // If the outline face fails, the font works without one, and a width of 0 keeps measure from
    // reserving room for it.
    const int drawnOutline = outline ? outlineWidth : 0;
    auto font = std::unique_ptr<TrueTypeFont>(
        new TrueTypeFont(std::move(fill), std::move(outline), path, size, drawnOutline));
    TrueTypeFont* raw = font.get();
    // Stored under the requested width, not the drawn one, so that the same request finds it
    // again.
    fonts_.emplace(key, std::move(font));
    return raw;
}

TrueTypeFont* FontCache::get(const std::string& fontFile, int size, int outlineWidth) {
    if (!ensureInit()) return nullptr;
    // Clamped before the lookup, so out-of-range requests share one entry: size 600 becomes 512,
    // and an outline of 10 at size 8 becomes 8.
    size = std::clamp(size, 1, kMaxPointSize);
    outlineWidth = std::clamp(outlineWidth, 0, size);
    std::string path = fontFile.empty() ? std::string() : Files::instance().fullPathFor(fontFile);
    TrueTypeFont* font = path.empty() ? nullptr : open(path, size, outlineWidth);
    if (font) return font;
    // insert reports whether the name is new, so each font file is logged once however often it is
    // asked for.
    if (!fontFile.empty() && reportedMissing_.insert(fontFile).second) {
        log("font: \"%s\" %s, using the default font", fontFile.c_str(),
            path.empty() ? "not found" : "unreadable");
    }
    return getDefault(size, outlineWidth);
}

TrueTypeFont* FontCache::getDefault(int size, int outlineWidth) {
    if (!ensureInit()) return nullptr;
    // Clamps again because callers can come here directly; for values passed on by get it changes
    // nothing.
    size = std::clamp(size, 1, kMaxPointSize);
    outlineWidth = std::clamp(outlineWidth, 0, size);
    std::string path = defaultFontPath();
    TrueTypeFont* font = path.empty() ? nullptr : open(path, size, outlineWidth);
    if (!font && reportedMissing_.insert(kDefaultFontName).second) {
        log("font: the default font \"%s\" is missing", kDefaultFontName);
    }
    return font;
}

// Destroys the fonts, so pointers from get and getDefault must not be used afterwards. The backend
// state and the names already reported stay.
void FontCache::clear() { fonts_.clear(); }

}  // namespace engine
