#pragma once
// Text drawn with SDL_ttf into canvases: a glyph or a line rendered as an alpha mask, then
// coloured with a paint and given an outline and a drop shadow.

#include <string>

#include "Canvas.h"

typedef struct _TTF_Font TTF_Font;

namespace artgen {

struct TextStyle {
    int size = 24;
    bool bold = true;
    Color top = Color::rgb(255, 255, 255), bottom = Color::rgb(220, 220, 230);  // vertical gradient
    float outline = 2;                      // 0 = none
    Color outlineColor = Color::rgb(20, 20, 40);
    float shadow = 2;                       // drop shadow offset down-right, 0 = none
};

class TextRenderer {
public:
    // Opens DejaVuSans.ttf and DejaVuSans-Bold.ttf from the folder.
    explicit TextRenderer(const std::string& fontFolder);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;
    bool ok() const { return ok_; }

    // The styled line of text, with room for its outline and shadow.
    Canvas render(const std::string& text, const TextStyle& style);
    // Centred on (cx, cy); shrinks the size until the text fits `maxWidth` (0 = no limit).
    void drawCentered(Canvas& target, const std::string& text, float cx, float cy, TextStyle style,
                      float maxWidth = 0);

    // The white alpha mask of one code point, and its metrics (for bitmap fonts).
    struct Glyph {
        Canvas mask{1, 1};
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        bool present = false;
    };
    Glyph glyph(char32_t code, int size, bool bold);
    int ascent(int size, bool bold);
    int lineSkip(int size, bool bold);

private:
    TTF_Font* font(int size, bool bold);
    std::string folder_;
    bool ok_ = false;
    struct Entry {
        int size;
        bool bold;
        TTF_Font* font;
    };
    std::vector<Entry> fonts_;
};

}  // namespace artgen
