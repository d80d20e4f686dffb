#pragma once
// Bitmap fonts in the BMFont text format, rendered from DejaVu through SDL_ttf: one page
// image beside the .fnt file.

#include <string>

#include "Canvas.h"
#include "Text.h"

namespace artgen {

struct BitmapFontStyle {
    std::string face;
    int size = 32;
    bool bold = true;
    Color top = Color::rgb(255, 255, 255), bottom = Color::rgb(200, 200, 210);
    float outline = 2;
    Color outlineColor = Color::rgb(20, 20, 40);
    std::u32string characters;  // empty = printable ASCII
};

// Writes `folder/name.fnt` and `folder/name.png`; false (with a message) on failure.
bool writeBitmapFont(TextRenderer& text, const std::string& folder, const std::string& name,
                     const BitmapFontStyle& style);

}  // namespace artgen
