/*
 * Parses .fnt text into glyph, kerning and page tables, and turns strings into positioned glyph
 * quads. parse reads line by line through splitLine and field, and gives up at the first bad
 * value, so a font that exists has passed the checks. layout wraps text with measure as its ruler
 * and then walks each line with the same pen rules. Page textures load on first request, and
 * BitmapFontCache keeps one reference to each parsed font until clear.
 */
#include "engine/render/BitmapFont.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Content guards: a font never needs more than this.
constexpr int kMaxPages = 64;
constexpr std::size_t kMaxGlyphs = 1u << 17;
constexpr int kMaxMetric = 1 << 16;

// A key given twice on one line keeps its last value.
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Splits `tag key=value key="quoted value" ...`.
FntLine splitLine(const std::string& line) {
    // For `char id=65 x=10` the tag is "char" and the values are id "65" and x "10". A key without
    // '=' gets an empty value, which parseInt later refuses.
    FntLine out;
    std::size_t i = 0, n = line.size();
    auto skipSpace = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    skipSpace();
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') out.tag.push_back(line[i++]);
    while (true) {
        skipSpace();
        if (i >= n) break;
        std::string key;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') key.push_back(line[i++]);
        std::string value;
        if (i < n && line[i] == '=') {
            ++i;
            // Spaces inside quotes belong to the value, as in face="My Font". There are no
            // escapes, and a missing closing quote lets the value run to the end of the line.
            if (i < n && line[i] == '"') {
                ++i;
                while (i < n && line[i] != '"') value.push_back(line[i++]);
                if (i < n) ++i;
            } else {
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value.push_back(line[i++]);
            }
        }
        // A stray "=5" has an empty key and is dropped; the '=' was already consumed, so the loop
        // still moves forward.
        if (!key.empty()) out.values[key] = value;
    }
    return out;
}

// The whole text must be a number: "12" passes, "12px" and "" fail. `out` is written only on
// success, so a caller's default survives a failure.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise look like
    // a new one. The INT_MIN and INT_MAX test matters where long is wider than int.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = int(v);
    return true;
}

// Reads an integer field; a missing optional field keeps `out`.
bool field(const FntLine& line, const char* key, int& out, bool required) {
    auto it = line.values.find(key);
    // Only absence is forgiven for an optional field; one that is present but malformed still
    // fails.
    if (it == line.values.end()) return !required;
    return parseInt(it->second, out);
}

bool inRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Keeps the slash so a file name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

// The caller receives one reference and must release it. Until the end the RefPtr owns the font,
// so every early `fail` return also frees it.
BitmapFont* BitmapFont::parse(const std::string& text, const std::string& baseDir, std::string* error) {
    auto fail = [&](const std::string& why) -> BitmapFont* {
        if (error) *error = why;
        return nullptr;
    };
    RefPtr<BitmapFont> font;
    {
        auto* raw = new BitmapFont();
        font.reset(raw);
        raw->release();  // the RefPtr holds the only reference now
    }
    font->baseDir_ = baseDir;
    bool haveCommon = false;
    int pageCount = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        FntLine line = splitLine(raw);
        const std::string where = "line " + std::to_string(lineNo);
        if (line.tag.empty()) continue;
        if (line.tag == "info") {
            auto face = line.values.find("face");
            if (face != line.values.end()) font->face_ = face->second;
            if (!field(line, "size", font->fontSize_, false)) return fail(where + ": bad size");
            // The sign is dropped, so -32 is stored as 32 and spaceAdvance can divide it.
            font->fontSize_ = std::abs(font->fontSize_);
        } else if (line.tag == "common") {
            if (!field(line, "lineHeight", font->lineHeight_, true) ||
                !inRange(font->lineHeight_, 1, kMaxMetric))
                return fail(where + ": bad lineHeight");
            // Set before the optional read, so a font without "base" uses its line height.
            font->base_ = font->lineHeight_;
            if (!field(line, "base", font->base_, false)) return fail(where + ": bad base");
            if (!field(line, "scaleW", font->scaleW_, false) || !field(line, "scaleH", font->scaleH_, false))
                return fail(where + ": bad scale");
            pageCount = 1;
            if (!field(line, "pages", pageCount, false) || !inRange(pageCount, 1, kMaxPages))
                return fail(where + ": bad page count");
            // Each declared page starts with a blank name; one still blank after the last line
            // means its "page" line never came, and the parse fails.
            font->pageFiles_.assign(std::size_t(pageCount), std::string());
            haveCommon = true;
        } else if (line.tag == "page") {
            if (!haveCommon) return fail(where + ": page before common");
            int id = -1;
            // Page lines may come in any order, since the id picks the slot; with two pages only 0
            // and 1 are valid.
            if (!field(line, "id", id, true) || !inRange(id, 0, pageCount - 1))
                return fail(where + ": bad page id");
            auto file = line.values.find("file");
            if (file == line.values.end() || file->second.empty()) return fail(where + ": page without file");
            font->pageFiles_[std::size_t(id)] = file->second;
        } else if (line.tag == "char") {
            if (!haveCommon) return fail(where + ": char before common");
            BitmapGlyph g;
            int id = -1, x = 0, y = 0, w = 0, h = 0;
            if (!field(line, "id", id, true) || !inRange(id, 0, 0x10FFFF)) return fail(where + ": bad char id");
            // Offsets and page are optional and stay 0 when absent; position, size and advance
            // must be given.
            if (!field(line, "x", x, true) || !field(line, "y", y, true) || !field(line, "width", w, true) ||
                !field(line, "height", h, true) || !field(line, "xoffset", g.xOffset, false) ||
                !field(line, "yoffset", g.yOffset, false) || !field(line, "xadvance", g.xAdvance, true) ||
                !field(line, "page", g.page, false))
                return fail(where + ": bad char field");
            if (!inRange(x, 0, kMaxMetric) || !inRange(y, 0, kMaxMetric) || !inRange(w, 0, kMaxMetric) ||
                !inRange(h, 0, kMaxMetric) || !inRange(g.xOffset, -kMaxMetric, kMaxMetric) ||
                !inRange(g.yOffset, -kMaxMetric, kMaxMetric) || !inRange(g.xAdvance, -kMaxMetric, kMaxMetric))
                return fail(where + ": char metric out of range");
            // Together with the lower bound of 0, this lets a glyph's page be used as an index
            // into the page lists.
            if (!inRange(g.page, 0, pageCount - 1)) return fail(where + ": char on an undeclared page");
            if (font->glyphs_.size() >= kMaxGlyphs) return fail(where + ": too many chars");
            g.id = char32_t(id);
            g.source = Rect(float(x), float(y), float(w), float(h));
            // A repeated id replaces the earlier glyph.
            font->glyphs_[g.id] = g;
        } else if (line.tag == "kerning") {
            int first = -1, second = -1, amount = 0;
            if (!field(line, "first", first, true) || !field(line, "second", second, true) ||
                !field(line, "amount", amount, true) || first < 0 || second < 0 ||
                !inRange(amount, -kMaxMetric, kMaxMetric))
                return fail(where + ": bad kerning");
            // getKerning answers 0 for a pair it does not find, so zero amounts need no entry.
            if (amount != 0) font->kerning_[{char32_t(first), char32_t(second)}] = amount;
        }
        // "chars", "kernings" and unknown tags carry nothing the layout needs.
    }
    if (!haveCommon) return fail("no common line");
    for (const auto& page : font->pageFiles_) {
        if (page.empty()) return fail("a declared page has no file");
    }
    if (font->glyphs_.empty()) return fail("no chars");
    // These two lists run parallel to pageFiles_, and getPageTexture indexes all three with the
    // same page number.
    font->pageTextures_.assign(font->pageFiles_.size(), nullptr);
    font->pageTried_.assign(font->pageFiles_.size(), false);
    BitmapFont* result = font.get();
    // The RefPtr drops its reference on return; this extra one is what the caller gets.
    result->retain();
    return result;
}

BitmapFont::~BitmapFont() {
    for (Texture* t : pageTextures_) {
        if (t) t->release();
    }
}

// The pointer aims into glyphs_, which does not change after parsing, so it stays valid as long as
// the font lives. Placed glyphs from layout hold such pointers and must not outlive the font
// either.
const BitmapGlyph* BitmapFont::getGlyph(char32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

int BitmapFont::getKerning(char32_t first, char32_t second) const {
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0 : it->second;
}

Texture* BitmapFont::getPageTexture(int page) const {
    if (page < 0 || std::size_t(page) >= pageFiles_.size()) return nullptr;
    auto index = std::size_t(page);
    if (!pageTried_[index]) {
        // Marked before loading, so a missing image costs one attempt and one log line, and later
        // calls return null at once.
        pageTried_[index] = true;
        const std::string& file = pageFiles_[index];
        Texture* texture = nullptr;
        // front() needs a non-empty name, which parse guarantees. A relative name is tried beside
        // the .fnt file first; if that gives no texture, the bare name goes to the texture cache.
        if (!baseDir_.empty() && file.front() != '/' && Files::instance().exists(baseDir_ + file)) {
            texture = TextureCache::instance().addImage(baseDir_ + file);
        }
        if (!texture) texture = TextureCache::instance().addImage(file);
        // This reference keeps the texture alive for as long as the font may hand it out; the
        // destructor gives it back.
        if (texture) texture->retain();
        else log("bitmap font: page image \"%s\" is missing", file.c_str());
        pageTextures_[index] = texture;
    }
    return pageTextures_[index];
}

float BitmapFont::spaceAdvance() const {
    if (const BitmapGlyph* space = getGlyph(U' ')) return float(space->xAdvance);
    // Without a space glyph, a font of size 24 uses 8, and one with no size but a line height of
    // 40 uses 10.
    return fontSize_ > 0 ? fontSize_ / 3.0f : lineHeight_ / 4.0f;
}

// Must move the pen exactly as layout does, or wrapping and alignment would work with widths that
// differ from what is drawn.
float BitmapFont::measure(const std::u32string& text) const {
    float pen = 0, right = 0;
    char32_t previous = 0;
    for (char32_t c : text) {
        const BitmapGlyph* g = getGlyph(c);
        if (!g) {
            if (c == U' ' || c == U'\t') pen += spaceAdvance();
            // A character without a glyph breaks the pair, so no kerning is applied across it.
            previous = 0;
            continue;
        }
        if (previous) pen += float(getKerning(previous, c));
        // With offset 2, width 12 and advance 10, a lone glyph reaches 14 while the pen stops at
        // 10, so the line measures 14.
        right = std::max(right, pen + float(g->xOffset) + g->source.size.width);
        pen += float(g->xAdvance);
        previous = c;
    }
    return std::max(pen, right);
}

BitmapTextLayout BitmapFont::layout(const std::string& text, float maxLineWidth, int align) const {
    BitmapTextLayout out;
    if (text.empty()) return out;
    auto lines = wrapText(decodeUtf8(text), maxLineWidth,
                          [this](const std::u32string& s) { return measure(s); });
    std::vector<float> widths;
    float widest = 0;
    for (const auto& line : lines) {
        widths.push_back(measure(line));
        widest = std::max(widest, widths.back());
    }
    out.lineCount = int(lines.size());
    out.size = Size(widest, float(lines.size()) * float(lineHeight_));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With a widest line of 100, a line of 60 has 40 to spare: it starts at 20 when centred
        // and at 40 when right-aligned.
        float slack = widest - widths[i];
        float pen = align == 1 ? slack / 2 : align == 2 ? slack : 0;
        // y grows upwards, so the first line's top is the full height: three lines of height 20
        // have their tops at 60, 40 and 20.
        float top = out.size.height - float(i) * float(lineHeight_);
        char32_t previous = 0;
        for (char32_t c : lines[i]) {
            const BitmapGlyph* g = getGlyph(c);
            if (!g) {
                if (c == U' ' || c == U'\t') pen += spaceAdvance();
                previous = 0;
                continue;
            }
            if (previous) pen += float(getKerning(previous, c));
            // An empty glyph, such as a typical space, gets no quad but still advances the pen and
            // takes part in kerning.
            if (g->source.size.width > 0 && g->source.size.height > 0) {
                PlacedGlyph placed;
                placed.glyph = g;
                float glyphTop = top - float(g->yOffset);
                // The rectangle starts at its bottom edge: a top of 60, yOffset 4 and height 12
                // give y = 60 - 4 - 12 = 44.
                placed.dest = Rect(pen + float(g->xOffset), glyphTop - g->source.size.height,
                                   g->source.size.width, g->source.size.height);
                out.glyphs.push_back(placed);
            }
            pen += float(g->xAdvance);
            previous = c;
        }
    }
    return out;
}

// ---- BitmapFontCache ---------------------------------------------------------------------

BitmapFontCache& BitmapFontCache::instance() {
    static BitmapFontCache cache;
    return cache;
}

BitmapFontCache::~BitmapFontCache() { clear(); }

// The result is borrowed: the cache holds the reference, and a caller that needs the font beyond
// clear must retain it. Entries are keyed by the name as asked for, not by the resolved path.
BitmapFont* BitmapFontCache::get(const std::string& fntFile) {
    auto it = fonts_.find(fntFile);
    if (it != fonts_.end()) return it->second;
    std::string path = Files::instance().fullPathFor(fntFile);
    std::string text;
    std::string error;
    BitmapFont* font = nullptr;
    if (path.empty() || !Files::instance().readText(path, text)) {
        error = "not found";
    } else {
        font = BitmapFont::parse(text, folderOf(path), &error);
    }
    if (!font) {
        // Failures are remembered only to log once; the file is looked up again on each call, so a
        // font that appears later is found.
        if (failed_.insert(fntFile).second) log("bitmap font \"%s\": %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    fonts_[fntFile] = font;  // keeps the reference parse handed over
    return font;
}

void BitmapFontCache::clear() {
    for (auto& entry : fonts_) entry.second->release();
    fonts_.clear();
    // Forgetting the failures lets a name that is still missing be logged again.
    failed_.clear();
}

}  // namespace engine
