/*
 * Renders the requested characters, colours and outlines each one, packs them into a single page
 * image and writes the image with a text description of where each character lies. The work runs
 * in passes over one list of cells: rendering fills in image, offsets and advance, packing adds
 * the page position, and only then is the page height known and the page drawn. The description is
 * written last from the same list, so its count and positions match the image.
 */
#include "FontGen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace artgen {

namespace {
// One character on its way to the page. The offsets say where the trimmed image sits relative to
// the pen position and line top, while the advance is taken unchanged from the renderer.
struct Cell {
    char32_t code;
    Canvas image{1, 1};
    int xOffset = 0, yOffset = 0, advance = 0;
    int x = 0, y = 0;  // in the page
};
}  // namespace

bool writeBitmapFont(TextRenderer& text, const std::string& folder, const std::string& name,
                     const BitmapFontStyle& style) {
    std::u32string chars = style.characters;
    if (chars.empty())
        for (char32_t c = 32; c < 127; ++c) chars.push_back(c);

    // Room on each side for the outline, rounded up, plus one spare pixel: an outline of 2 gives
    // 3.
    int pad = int(std::ceil(style.outline)) + 1;
    int ascent = text.ascent(style.size, style.bold);
    std::vector<Cell> cells;
    for (char32_t code : chars) {
        TextRenderer::Glyph g = text.glyph(code, style.size, style.bold);
        if (!g.present) continue;
        Cell cell;
        cell.code = code;
        cell.advance = g.advance;
        // Blank characters still need a cell, since their advance moves the pen. The 1x1 image
        // marks them as empty for the writer below.
        if (code == U' ' || g.mask.width() <= 1) {
            cell.image = Canvas(1, 1);
            cells.push_back(std::move(cell));
            continue;
        }
        // Trim the rendered line box to the inked pixels.
        int x0 = g.mask.width(), y0 = g.mask.height(), x1 = -1, y1 = -1;
        for (int y = 0; y < g.mask.height(); ++y)
            for (int x = 0; x < g.mask.width(); ++x)
                if (g.mask.get(x, y).a > 0.01f) {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        if (x1 < 0) {
            cell.image = Canvas(1, 1);
            cells.push_back(std::move(cell));
            continue;
        }
        int gw = x1 - x0 + 1, gh = y1 - y0 + 1;
        Canvas img(gw + pad * 2, gh + pad * 2);
        Paint fill = Paint::vertical(style.top, float(pad + (ascent - gh) * 0), style.bottom, float(pad + gh));
        for (int y = 0; y < gh; ++y)
            for (int x = 0; x < gw; ++x) {
                float a = g.mask.get(x + x0, y + y0).a;
                if (a <= 0) continue;
                // The gradient is laid out in the padded image, so the sample point includes the
                // padding and the half pixel to the centre.
                Color c = fill.at(x + pad + 0.5f, y + pad + 0.5f);
                img.set(x + pad, y + pad, c.withAlpha(c.a * a));
            }
        if (style.outline > 0) img.outline(style.outline, style.outlineColor);
        cell.image = std::move(img);
        // The image starts `pad` pixels before the ink, so the offset moves back by as much. Ink
        // at column 3 with a pad of 3 gives 0, and the letter lands where it was rendered.
        cell.xOffset = x0 - pad;
        cell.yOffset = y0 - pad;
        cells.push_back(std::move(cell));
    }

    // Shelf packing into a 512-wide page.
    const int pageW = 512;
    // Cells fill rows from left to right in character order, with a pixel of space around each so
    // that filtering does not pick up a neighbour. A cell 40 wide fits at x = 470 (511), but at
    // 472 it would need 513 and starts a new row below the tallest cell of this one.
    int x = 1, y = 1, shelf = 0;
    for (Cell& c : cells) {
        if (x + c.image.width() + 1 > pageW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        c.x = x;
        c.y = y;
        x += c.image.width() + 1;
        shelf = std::max(shelf, c.image.height());
    }
    // The height is the smallest power of two that holds the last row and its margin: y = 200 with
    // a row height of 40 needs 241 and gets 256.
    int pageH = 1;
    while (pageH < y + shelf + 1) pageH *= 2;
    Canvas page(pageW, pageH);
    for (const Cell& c : cells) page.draw(c.image, c.x, c.y);

    std::string png = name + ".png";
    if (!page.savePng(folder + "/" + png)) return false;
    std::ofstream fnt(folder + "/" + name + ".fnt");
    if (!fnt) {
        std::fprintf(stderr, "artgen: cannot write %s/%s.fnt\n", folder.c_str(), name.c_str());
        return false;
    }
    int lineHeight = text.lineSkip(style.size, style.bold) + pad;
    fnt << "info face=\"" << style.face << "\" size=" << style.size << " bold=" << (style.bold ? 1 : 0)
        << " italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1 outline="
        << int(std::ceil(style.outline)) << "\n";
    fnt << "common lineHeight=" << lineHeight << " base=" << ascent << " scaleW=" << pageW << " scaleH=" << pageH
        << " pages=1 packed=0\n";
    fnt << "page id=0 file=\"" << png << "\"\n";
    fnt << "chars count=" << cells.size() << "\n";
    for (const Cell& c : cells) {
        // Blank cells are written with zero size, so a reader draws nothing and just advances.
        bool empty = c.image.width() <= 1 && c.image.height() <= 1;
        fnt << "char id=" << uint32_t(c.code) << " x=" << (empty ? 0 : c.x) << " y=" << (empty ? 0 : c.y)
            << " width=" << (empty ? 0 : c.image.width()) << " height=" << (empty ? 0 : c.image.height())
            << " xoffset=" << c.xOffset << " yoffset=" << c.yOffset << " xadvance=" << c.advance
            << " page=0 chnl=15\n";
    }
    return bool(fnt);
}

}  // namespace artgen
