/*
 * Turns strings and single code points into canvases through SDL_ttf. Text is first rendered in
 * white and only its alpha is kept as a mask; render then colours the mask, outlines it and puts a
 * shadow behind. Fonts are opened on first use and stay open until the renderer is destroyed, so
 * all calls share one cache. Drawing failures come back as tiny canvases or fallback numbers and
 * not as errors, so callers check ok() once after construction.
 */
#include "Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <fstream>

namespace artgen {

namespace {
Canvas maskFromSurface(SDL_Surface* rendered) {
    // RGBA32 fixes the byte order, so byte 3 of each pixel is alpha on every platform. The caller
    // still owns `rendered`; only this converted copy is freed here.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
    Canvas mask(s ? s->w : 1, s ? s->h : 1);
    if (!s) return mask;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) mask.set(x, y, Color{1, 1, 1, row[x * 4 + 3] / 255.f});
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return mask;
}
}  // namespace

TextRenderer::TextRenderer(const std::string& fontFolder) : folder_(fontFolder) {
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        std::fprintf(stderr, "artgen: TTF_Init: %s\n", TTF_GetError());
        return;
    }
    ok_ = font(24, false) && font(24, true);
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (Entry& e : fonts_) TTF_CloseFont(e.font);
    fonts_.clear();
    TTF_Quit();
}

// The returned font belongs to the cache, so callers must not close it. A failed open isn't cached
// and is tried and reported again on the next call.
TTF_Font* TextRenderer::font(int size, bool bold) {
    for (Entry& e : fonts_)
        if (e.size == size && e.bold == bold) return e.font;
    std::string path = folder_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    TTF_Font* f = TTF_OpenFont(path.c_str(), size);
    if (!f) {
        std::fprintf(stderr, "artgen: cannot open %s: %s\n", path.c_str(), TTF_GetError());
        return nullptr;
    }
    fonts_.push_back({size, bold, f});
    return f;
}

int TextRenderer::ascent(int size, bool bold) {
    TTF_Font* f = font(size, bold);
    return f ? TTF_FontAscent(f) : size;
}

int TextRenderer::lineSkip(int size, bool bold) {
    TTF_Font* f = font(size, bold);
    return f ? TTF_FontLineSkip(f) : size;
}

Canvas TextRenderer::render(const std::string& text, const TextStyle& style) {
    TTF_Font* f = font(style.size, style.bold);
    SDL_Surface* s = f && !text.empty() ? TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255})
                                        : nullptr;
    if (!s) return Canvas(1, 1);
    Canvas mask = maskFromSurface(s);
    SDL_FreeSurface(s);

    // Room on each side for outline and shadow: the default 2 and 2 give 5 px, so the canvas is 10
    // px larger each way than the mask.
    int pad = int(std::ceil(style.outline + style.shadow)) + 1;
    Canvas out(mask.width() + pad * 2, mask.height() + pad * 2);
    float top = float(pad), bottom = float(pad + mask.height());
    Paint fillPaint = Paint::vertical(style.top, top + mask.height() * 0.2f, style.bottom, bottom - mask.height() * 0.2f);

    Canvas body(out.width(), out.height());
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            float a = mask.get(x, y).a;
            if (a <= 0) continue;
            Color c = fillPaint.at(x + pad + 0.5f, y + pad + 0.5f);
            body.set(x + pad, y + pad, c.withAlpha(c.a * a));
        }
    // The outline goes on before the shadow is taken from body, so the shadow follows the outlined
    // shape.
    if (style.outline > 0) body.outline(style.outline, style.outlineColor);
    if (style.shadow > 0) {
        Canvas shadow(out.width(), out.height());
        int off = int(std::lround(style.shadow));
        for (int y = 0; y + off < out.height(); ++y)
            for (int x = 0; x + off < out.width(); ++x) {
                float a = body.get(x, y).a;
                if (a > 0) shadow.set(x + off, y + off, Color{0, 0, 0, a * 0.55f});
            }
        out.draw(shadow, 0, 0);
    }
    out.draw(body, 0, 0);
    return out;
}

void TextRenderer::drawCentered(Canvas& target, const std::string& text, float cx, float cy,
                                TextStyle style, float maxWidth) {
    Canvas t = render(text, style);
    // Cutting to an int makes the size fall on each pass (26, 23, 20), so the loop ends. It stops
    // at 8 even if the text is still too wide. The measured width includes the padding from
    // render.
    while (maxWidth > 0 && t.width() > maxWidth && style.size > 8) {
        style.size = int(style.size * 0.9f);
        t = render(text, style);
    }
    target.draw(t, int(std::lround(cx - t.width() / 2.f)), int(std::lround(cy - t.height() / 2.f)));
}

TextRenderer::Glyph TextRenderer::glyph(char32_t code, int size, bool bold) {
    Glyph g;
    TTF_Font* f = font(size, bold);
    if (!f || !TTF_GlyphIsProvided32(f, uint32_t(code))) return g;
    if (TTF_GlyphMetrics32(f, uint32_t(code), &g.minX, &g.maxX, &g.minY, &g.maxY, &g.advance) != 0) return g;
    g.present = true;
    // A space counts as present and has its advance, but keeps the 1 by 1 mask.
    if (code == U' ') return g;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, uint32_t(code), SDL_Color{255, 255, 255, 255});
    if (!s) return g;
    g.mask = maskFromSurface(s);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace artgen
