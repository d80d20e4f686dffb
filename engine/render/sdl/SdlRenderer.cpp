/*
 * Draws quads, triangles and polygons given in design space (y up) through an SDL renderer, onto
 * an offscreen surface or a window. A draw is turned into pixels (y down), sent to SDL's copy,
 * fill or geometry call, and repeated for each rectangle that the clip rects and holes leave open.
 * Textures are uploaded when first drawn; the handle belongs to the texture while the renderer
 * keeps a list of them, so either one may go first. Drawing and clipping belong between
 * beginFrame, which resets clips and counters, and endFrame, which publishes the counters and
 * makes the frame available for copying or saving.
 */
#include "engine/render/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/base/Log.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;

// The weights add up to 256, so the shift by 8 divides by their sum and 128 rounds. White stays
// white: 255 * 256 + 128 = 65408, and 65408 >> 8 = 255.
uint8_t luminance(uint8_t r, uint8_t g, uint8_t b) {
    return uint8_t((77u * r + 150u * g + 29u * b + 128u) >> 8);
}

SDL_BlendMode toSdl(BlendMode mode) {
    return mode == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Clamped before scaling, so a value outside 0..1 cannot wrap around in the byte: 0.5 gives 128,
// 1.7 gives 255.
uint8_t toByte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color4B toBytes(const Color4F& c) { return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)}; }

// Greys a tint or vertex colour and keeps its alpha. The texture has its own grey copy, so a grey
// draw multiplies two luminances.
Color4B filtered(const Color4B& c, ColorFilter filter) {
    if (filter != ColorFilter::Gray) return c;
    const uint8_t l = luminance(c.r, c.g, c.b);
    return {l, l, l, c.a};
}

bool isIntegral(float v) { return std::fabs(v - std::round(v)) < 1e-3f; }

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

// Rectangles that do not meet give a width or height of 0, never a negative one, which isEmpty and
// the region code count on.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Appends the parts of `a` outside `hole` (at most four rectangles).
void subtract(const SDL_Rect& a, const SDL_Rect& hole, std::vector<SDL_Rect>& out) {
    const SDL_Rect in = intersect(a, hole);
    if (isEmpty(in)) {
        out.push_back(a);
        return;
    }
    // The strips above and below take the full width, those at the sides only the hole's height,
    // so the parts never overlap and a blended draw touches no pixel twice. A 100 x 100 rect at
    // 0,0 with a 20 x 20 hole at 40,40 leaves {0,0,100,40}, {0,60,100,40}, {0,40,40,20} and
    // {60,40,40,20}.
    if (in.y > a.y) out.push_back({a.x, a.y, a.w, in.y - a.y});
    if (in.y + in.h < a.y + a.h) out.push_back({a.x, in.y + in.h, a.w, a.y + a.h - in.y - in.h});
    if (in.x > a.x) out.push_back({a.x, in.y, in.x - a.x, in.h});
    if (in.x + in.w < a.x + a.w) out.push_back({in.x + in.w, in.y, a.x + a.w - in.x - in.w, in.h});
}

}  // namespace

// The uploaded copies of one texture for one renderer: the image as it is, and (made on first
// use) its luminance for the grey filter. Texture-side state is cached so that unchanged
// colour and blend settings cost no SDL call.
struct SdlTextureHandle : Texture::BackendHandle {
    // A part of the image drawn scaled, unrotated and unflipped, kept at its drawn size so
    // that a software renderer copies it instead of scaling it on every frame. One a slot: it is
    // made when the same part is drawn at the same size twice running, and replaced when
    // another size comes twice running.
    struct Scaled {
        // The source rect and the size are the slot's key. They are recorded at the first draw,
        // before any copy exists, so that the next draw can be recognised as a repeat.
        SDL_Rect source{0, 0, 0, 0};
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;  // null until made
        int made = 0;                    // copies made for this slot so far
        Color4B mod{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        bool sameAs(const SDL_Rect& src, int w, int h) const {
            return source.x == src.x && source.y == src.y && source.w == src.w &&
                   source.h == src.h && width == w && height == h;
        }
    };
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        // What SDL currently has set on `texture`. Changing either setting without going through
        // setState would make it skip calls that are needed.
        Color4B mod{255, 255, 255, 255};
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Scaled scaled;
    };
    // The renderer that made the handle, which outlives it: ~Impl takes back all its handles
    // first.
    SdlRenderer::Impl* owner = nullptr;
    const Texture* source = nullptr;
    Uploaded normal, gray;

    // Defined after Impl, whose members it uses.
    ~SdlTextureHandle() override;
};

struct SdlRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // offscreen target, owned
    bool software = false;
    bool keepFrames = false;
    Size design;
    int outW = 0, outH = 0;
    // Pixels per design unit on each axis.
    float sx = 1, sy = 1;

    std::vector<SDL_Rect> clipStack;  // pixel rects, each already intersected with the one below
    // Pixel rects in the order they were opened; the last one is closed first.
    std::vector<SDL_Rect> holes;
    std::vector<SDL_Rect> regions;    // where drawing may land; meaningful when clipped
    bool clipped = false;
    // With `sdlClip`, mirrors the clip SDL has now, so that setSdlClip can leave out repeated
    // calls.
    bool sdlClipSet = false;
    SDL_Rect sdlClip{0, 0, 0, 0};

    Stats stats, lastStats;
    int draws = 0, lastDraws = 0;
    // Set once a frame can be read back. For a window that takes setKeepFrames(true), so without
    // it there is nothing to copy or save.
    bool haveFrame = false;
    std::vector<uint8_t> keptFrame;  // window renderers: RGBA of the last frame
    int keptW = 0, keptH = 0;

    // Textures that hold a handle of this renderer. The pointers are not retained: a handle's
    // destructor removes its entry when the texture goes.
    std::set<const Texture*> uploaded;
    // Bytes held by scaled copies, which stay within kScaledBudget.
    std::size_t scaledBytes = 0;
    static constexpr std::size_t kScaledBudget = std::size_t(32) << 20;
    // Scratch space for the geometry being built, kept between draws so that its memory is reused.
    // Each user clears or overwrites both vectors first.
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    ~Impl() {
        // Textures may outlive the renderer: take back every handle while SDL is still valid.
        while (!uploaded.empty()) {
            const Texture* texture = *uploaded.begin();
            texture->setBackendHandle(this, nullptr);  // erases itself from `uploaded`
            // Normally finds nothing left to erase; it makes sure the loop ends even if the
            // texture had no handle to drop.
            uploaded.erase(texture);
        }
        // The renderer goes before the surface it draws on. The window is left alone, as it
        // belongs to the caller.
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }

    // Called at the start of each frame, so a resized window is picked up there. An output 1280
    // wide for a design 640 wide gives sx = 2; a design size of zero gives a scale of 1 instead of
    // a division by zero.
    void updateOutputSize() {
        if (surface) {
            outW = surface->w;
            outH = surface->h;
        } else if (renderer) {
            SDL_GetRendererOutputSize(renderer, &outW, &outH);
        }
        sx = design.width > 0 ? float(outW) / design.width : 1.0f;
        sy = design.height > 0 ? float(outH) / design.height : 1.0f;
    }

    // Design space to pixels: x scaled, y flipped and scaled.
    Affine pixelTransform(const Affine& designTransform) const {
        // The negative scale and the offset turn y over: with outH = 720 and sy = 2, design y 0
        // lands on pixel row 720 and design y 360 on row 0.
        const Affine toPixels{sx, 0, 0, -sy, 0, float(outH)};
        return toPixels * designTransform;
    }
    Vec2 toPixel(const Vec2& p) const { return {p.x * sx, float(outH) - p.y * sy}; }

    SDL_Rect pixelRect(const Rect& design) const {
        const Vec2 a = toPixel(design.origin);
        const Vec2 b = toPixel(Vec2(design.getMaxX(), design.getMaxY()));
        // The flip swaps top and bottom, hence min and max. Edges are rounded, not sizes, so
        // neighbours still meet: at sx = 1.5 the spans 1..3 and 3..5 become 2..5 and 5..8.
        const int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
        const int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
        return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }

    // Has to run after every change to `clipStack` or `holes`, since draws look only at the
    // result. `clipped` with no regions means that everything is hidden, which differs from not
    // being clipped at all.
    void recomputeRegions() {
        clipped = !clipStack.empty() || !holes.empty();
        regions.clear();
        if (!clipped) return;
        const SDL_Rect base = clipStack.empty() ? SDL_Rect{0, 0, outW, outH} : clipStack.back();
        if (!isEmpty(base)) regions.push_back(base);
        std::vector<SDL_Rect> next;
        // Each hole is cut out of what the earlier ones left, so holes may overlap and the regions
        // still do not.
        for (const SDL_Rect& hole : holes) {
            next.clear();
            for (const SDL_Rect& r : regions) subtract(r, hole, next);
            regions.swap(next);
        }
    }

    void setSdlClip(const SDL_Rect* rect) {
        if (!rect) {
            if (!sdlClipSet) return;
            SDL_RenderSetClipRect(renderer, nullptr);
            sdlClipSet = false;
            return;
        }
        if (sdlClipSet && rect->x == sdlClip.x && rect->y == sdlClip.y && rect->w == sdlClip.w &&
            rect->h == sdlClip.h)
            return;
        SDL_RenderSetClipRect(renderer, rect);
        sdlClip = *rect;
        sdlClipSet = true;
    }

    // Runs `draw` once per clip region (once, unclipped, when nothing clips). False when every
    // region is empty.
    template <class Draw>
    bool clippedDraw(Draw&& draw) {
        // `draw` may run several times, so it must not change what it draws. It counts its own SDL
        // calls, while the caller counts one draw for the whole.
        if (!clipped) {
            setSdlClip(nullptr);
            draw();
            return true;
        }
        if (regions.empty()) return false;
        for (const SDL_Rect& r : regions) {
            setSdlClip(&r);
            draw();
        }
        return true;
    }

    // Attaches an empty handle on first use and uploads nothing yet. The cast holds because `this`
    // is the key, and only this method stores handles under it.
    SdlTextureHandle* handleFor(const Texture* texture) {
        auto* handle = static_cast<SdlTextureHandle*>(texture->getBackendHandle(this));
        if (handle) return handle;
        auto fresh = std::make_unique<SdlTextureHandle>();
        fresh->owner = this;
        fresh->source = texture;
        // Taken before the move below, which leaves `fresh` empty.
        handle = fresh.get();
        texture->setBackendHandle(this, std::move(fresh));
        uploaded.insert(texture);
        return handle;
    }

    SDL_Texture* upload(const Texture* texture, bool gray) {
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        const std::vector<uint8_t>& pixels = texture->getPixels();
        // A texture that could not be decoded has no pixels and ends here; its draws are counted
        // as skipped.
        if (w <= 0 || h <= 0 || pixels.size() < std::size_t(w) * std::size_t(h) * 4) return nullptr;
        SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!t) {
            log("SdlRenderer: cannot create a %dx%d texture: %s", w, h, SDL_GetError());
            return nullptr;
        }
        if (gray) {
            // Greyed in a copy, because the texture's own pixels also serve the normal upload.
            // Alpha is left as it was.
            std::vector<uint8_t> grey(pixels.begin(), pixels.end());
            for (std::size_t i = 0; i + 3 < grey.size(); i += 4) {
                const uint8_t l = luminance(grey[i], grey[i + 1], grey[i + 2]);
                grey[i] = grey[i + 1] = grey[i + 2] = l;
            }
            SDL_UpdateTexture(t, nullptr, grey.data(), w * 4);
        } else {
            SDL_UpdateTexture(t, nullptr, pixels.data(), w * 4);
        }
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        return t;
    }

    SdlTextureHandle::Uploaded& slotFor(const Texture* texture, ColorFilter filter) {
        SdlTextureHandle* handle = handleFor(texture);
        return filter == ColorFilter::Gray ? handle->gray : handle->normal;
    }

    // The slot with the whole image uploaded; false when it cannot be.
    bool uploadInto(SdlTextureHandle::Uploaded& slot, const Texture* texture, ColorFilter filter) {
        if (slot.texture) return true;
        slot.texture = upload(texture, filter == ColorFilter::Gray);
        // A new SDL texture starts untinted and upload() sets normal blending, so the cached state
        // is reset to match.
        slot.mod = Color4B{255, 255, 255, 255};
        slot.blend = SDL_BLENDMODE_BLEND;
        // SDL holds the image now; the texture decodes it again if another copy is asked.
        texture->dropPixels();
        return slot.texture != nullptr;
    }

    // The slot with its upload, for a draw from the whole image.
    SdlTextureHandle::Uploaded* texturePass(const Texture* texture, ColorFilter filter) {
        SdlTextureHandle::Uploaded& slot = slotFor(texture, filter);
        return uploadInto(slot, texture, filter) ? &slot : nullptr;
    }

    // The bytes are given back from the recorded size, so this comes before the reset, and only if
    // a copy exists, since a key alone was never counted. The reset also sets `made` to 0.
    void dropScaled(SdlTextureHandle::Scaled& scaled) {
        if (scaled.texture) {
            SDL_DestroyTexture(scaled.texture);
            scaledBytes -= std::size_t(scaled.width) * std::size_t(scaled.height) * 4;
        }
        scaled = SdlTextureHandle::Scaled{};
    }

    template <class Slot>
    static void setState(Slot& slot, const Color4B& mod, SDL_BlendMode blend) {
        // Colour and alpha are separate SDL calls, so a fade that changes only alpha costs one
        // call a frame. The slot must have its texture by now.
        if (!(slot.mod == mod)) {
            if (slot.mod.r != mod.r || slot.mod.g != mod.g || slot.mod.b != mod.b)
                SDL_SetTextureColorMod(slot.texture, mod.r, mod.g, mod.b);
            if (slot.mod.a != mod.a) SDL_SetTextureAlphaMod(slot.texture, mod.a);
            slot.mod = mod;
        }
        if (slot.blend != blend) {
            SDL_SetTextureBlendMode(slot.texture, blend);
            slot.blend = blend;
        }
    }

    // The slot's copy of `src` at w x h pixels, made (by SDL's own scaling, as a scaled draw
    // would do it) once the same draw comes twice running; null while there is none. Only
    // software renderers scale slowly enough for it to pay, and only large draws are kept.
    SdlTextureHandle::Scaled* scaledCopy(SdlTextureHandle::Uploaded& slot, const Texture* texture,
                                         ColorFilter filter, const SDL_Rect& src, int w, int h) {
        constexpr long kMinPixels = 512L * 512L;
        // A draw at the source's own size needs no scaling and gains nothing from a copy. The
        // limit is 262144 pixels: 1024 x 256 qualifies, 500 x 500 does not.
        if (!software || w <= 0 || h <= 0 || long(w) * long(h) < kMinPixels ||
            (w == src.w && h == src.h))
            return nullptr;
        SdlTextureHandle::Scaled& scaled = slot.scaled;
        // An image drawn at sizes that keep changing is left to SDL's scaling.
        constexpr int kMostCopies = 2;
        // After two copies the slot keeps its last one and turns other sizes away. For draws at
        // sizes A, A, B, B, C: the second draw makes A, the third drops it, the fourth makes B,
        // and C is scaled by SDL while B stays ready.
        if (scaled.made >= kMostCopies && !scaled.sameAs(src, w, h)) return nullptr;
        if (!scaled.sameAs(src, w, h)) {
            // Carried over the reset in dropScaled; otherwise the limit on copies would start
            // again with each new size.
            const int made = scaled.made;
            dropScaled(scaled);
            scaled.made = made;
            scaled.source = src;
            scaled.width = w;
            scaled.height = h;
            return nullptr;  // the first time at this size: drawn scaled as it comes
        }
        if (!scaled.texture) {
            const std::size_t bytes = std::size_t(w) * std::size_t(h) * 4;
            // A 1920 x 1080 copy takes 8294400 bytes, so four fit in the budget and a fifth is
            // refused. The key stays in the slot, so a later draw tries again and succeeds once
            // other copies have been dropped.
            if (scaledBytes + bytes > kScaledBudget || !uploadInto(slot, texture, filter))
                return nullptr;
            SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                  SDL_TEXTUREACCESS_TARGET, w, h);
            if (!copy) return nullptr;
            // A copy is made in the middle of a frame, so the current target is remembered and put
            // back before the caller draws.
            SDL_Texture* previous = SDL_GetRenderTarget(renderer);
            if (SDL_SetRenderTarget(renderer, copy) != 0) {
                SDL_DestroyTexture(copy);
                return nullptr;
            }
            // The draw colour and blend mode are not restored afterwards: fills set both before
            // use, and untextured geometry sets its blend mode and takes its colour from the
            // vertices.
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
            SDL_RenderClear(renderer);
            // Copied without tint or blending so that colour and alpha arrive unchanged; both are
            // applied when the copy is drawn. Blending here would apply alpha twice: white at
            // alpha 128 would be stored as 128 and then add only about 64.
            setState(slot, Color4B{255, 255, 255, 255}, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer, slot.texture, &src, nullptr);
            SDL_SetRenderTarget(renderer, previous);
            SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
            // Recorded and counted only now that the copy is filled, so the early returns above
            // leave nothing to undo.
            scaled.texture = copy;
            ++scaled.made;
            scaledBytes += bytes;
        }
        return &scaled;
    }

    // Triangle list or indexed quads in `vertices`/`indices`, already in pixels. Vertex colours
    // carry the tint: SDL ignores texture colour modulation here.
    void geometry(SdlTextureHandle::Uploaded* slot, SDL_BlendMode blend) {
        SDL_Texture* texture = nullptr;
        if (slot) {
            texture = slot->texture;
            // Passes the slot's own tint back, so only the blend mode can change.
            setState(*slot, slot->mod, blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, blend);
        }
        // No indices means a plain triangle list: SDL then takes the vertices three at a time.
        const int* idx = indices.empty() ? nullptr : indices.data();
        const bool drew = clippedDraw([&] {
            SDL_RenderGeometry(renderer, texture, vertices.data(), int(vertices.size()), idx,
                               int(indices.size()));
            ++stats.geometry;
        });
        // One draw however many regions it was repeated for; `stats.geometry` counts the repeats.
        if (drew) ++draws;
        else ++stats.skipped;
    }
};

// Runs when the texture dies or when ~Impl drops the handle, in both cases while the SDL renderer
// still exists. Scaled copies go through the owner so that `scaledBytes` stays right.
SdlTextureHandle::~SdlTextureHandle() {
    for (Uploaded* slot : {&normal, &gray}) {
        if (slot->texture) SDL_DestroyTexture(slot->texture);
        if (owner) owner->dropScaled(slot->scaled);
        else if (slot->scaled.texture) SDL_DestroyTexture(slot->scaled.texture);
    }
    // Uses `source` only as a key, because the texture may already be in its own destructor.
    if (owner) owner->uploaded.erase(source);
}

// ---- construction ----

SdlRenderer::SdlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
SdlRenderer::~SdlRenderer() = default;

// Design space starts out equal to the pixel size, one unit to a pixel, until setDesignSize
// changes it. On a failed step ~Impl frees what had been created.
std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("SdlRenderer: bad offscreen size %dx%d", width, height);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!impl->surface) {
        log("SdlRenderer: cannot create an offscreen surface: %s", SDL_GetError());
        return nullptr;
    }
    impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    if (!impl->renderer) {
        log("SdlRenderer: cannot create the software renderer: %s", SDL_GetError());
        return nullptr;
    }
    impl->software = true;
    impl->design = Size(float(width), float(height));
    impl->updateOutputSize();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, const Size& designSize) {
    if (!window) {
        log("SdlRenderer: no window");
        return nullptr;
    }
    // Video is started only if the program has not done so already.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("SdlRenderer: cannot start SDL video: %s", SDL_GetError());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->window = window;
    // A software renderer is tried when no accelerated one can be made.
    impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!impl->renderer) {
        impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        impl->software = true;
    }
    if (!impl->renderer) {
        log("SdlRenderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info;
    // What the renderer reports overrides the assumption above; `software` decides whether scaled
    // copies are kept.
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0)
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    impl->design = designSize;
    impl->updateOutputSize();
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(impl)));
}

void SdlRenderer::setDesignSize(const Size& size) {
    impl_->design = size;
    // Rescales later draws. Clip rects and holes already open keep the pixels they were given.
    impl_->updateOutputSize();
}

Size SdlRenderer::getDesignSize() const { return impl_->design; }
Size SdlRenderer::getOutputSize() const { return Size(float(impl_->outW), float(impl_->outH)); }
bool SdlRenderer::isOffscreen() const { return impl_->surface != nullptr; }
bool SdlRenderer::isSoftware() const { return impl_->software; }
SDL_Renderer* SdlRenderer::getSdlRenderer() const { return impl_->renderer; }
void SdlRenderer::setKeepFrames(bool keep) { impl_->keepFrames = keep; }
Vec2 SdlRenderer::designToPixel(const Vec2& design) const { return impl_->toPixel(design); }
// Counts of the last finished frame; those of a frame still being drawn are not visible here.
const SdlRenderer::Stats& SdlRenderer::getLastFrameStats() const { return impl_->lastStats; }
int SdlRenderer::getLastFrameDrawCount() const { return impl_->lastDraws; }

// ---- frames ----

void SdlRenderer::beginFrame(const Color4B& clear) {
    Impl& d = *impl_;
    // The size comes first, as the clip rects and coordinates of the new frame are worked out from
    // it.
    d.updateOutputSize();
    d.clipStack.clear();
    d.holes.clear();
    d.recomputeRegions();
    d.setSdlClip(nullptr);
    d.stats = Stats{};
    d.draws = 0;
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(d.renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(d.renderer);
}

void SdlRenderer::endFrame() {
    Impl& d = *impl_;
    // Clips left open are logged and dropped here, so one missing pop does not cut into the next
    // frame.
    if (!d.clipStack.empty() || !d.holes.empty()) {
        log("SdlRenderer: frame ended with %zu clip rects and %zu holes still open",
            d.clipStack.size(), d.holes.size());
        d.clipStack.clear();
        d.holes.clear();
        d.recomputeRegions();
    }
    d.setSdlClip(nullptr);
    d.lastStats = d.stats;
    d.lastDraws = d.draws;
    if (d.surface) {
        // SDL queues its drawing; the surface holds the whole frame only after the flush.
        SDL_RenderFlush(d.renderer);
        d.haveFrame = true;
        return;
    }
    // Read back before the present, after which the back buffer's content is undefined. This costs
    // a copy of the whole output each frame, hence the switch.
    if (d.keepFrames) {
        d.keptW = d.outW;
        d.keptH = d.outH;
        d.keptFrame.resize(std::size_t(d.outW) * std::size_t(d.outH) * 4);
        if (SDL_RenderReadPixels(d.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, d.keptFrame.data(),
                                 d.outW * 4) == 0) {
            d.haveFrame = true;
        } else {
            log("SdlRenderer: cannot read the frame back: %s", SDL_GetError());
        }
    }
    SDL_RenderPresent(d.renderer);
}

bool SdlRenderer::copyLastFrame(int& width, int& height, std::vector<uint8_t>& rgba) const {
    const Impl& d = *impl_;
    if (!d.haveFrame) return false;
    if (!d.surface) {
        width = d.keptW;
        height = d.keptH;
        rgba = d.keptFrame;
        return true;
    }
    // Offscreen, the surface itself is the last frame and nothing is kept apart, so this belongs
    // between endFrame and the next beginFrame.
    width = d.surface->w;
    height = d.surface->h;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    return SDL_ConvertPixels(width, height, d.surface->format->format, d.surface->pixels,
                             d.surface->pitch, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) == 0;
}

bool SdlRenderer::saveFrameToPng(const std::string& path) {
    Impl& d = *impl_;
    if (!d.haveFrame) {
        log("SdlRenderer: no finished frame to save");
        return false;
    }
    // A kept window frame is already packed RGBA and needs no conversion.
    if (!d.surface) return writePng(path, d.keptW, d.keptH, d.keptFrame.data(), std::size_t(d.keptW) * 4);
    // The offscreen surface is encoded in place when it has 4 bytes a pixel with alpha.
    const SDL_PixelFormat* f = d.surface->format;
    if (f->BytesPerPixel == 4 && f->Amask != 0 && !SDL_MUSTLOCK(d.surface)) {
        // Turns a channel's bit shift into its byte position in memory. For ARGB8888 (R 16, G 8, B
        // 0, A 24) that gives R 2, G 1, B 0, A 3 on a little-endian machine and R 1, G 2, B 3, A 0
        // on a big-endian one.
        const auto byteOf = [](uint8_t shift) {
            return uint8_t(SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift / 8 : 3 - shift / 8);
        };
        const PixelLayout layout{byteOf(f->Rshift), byteOf(f->Gshift), byteOf(f->Bshift),
                                 byteOf(f->Ashift)};
        return writePng(path, d.surface->w, d.surface->h, static_cast<const uint8_t*>(d.surface->pixels),
                        std::size_t(d.surface->pitch), layout);
    }
    // Any other surface format is converted to RGBA first, at the cost of a second buffer.
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!copyLastFrame(width, height, rgba)) {
        log("SdlRenderer: cannot convert the frame for \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    return writePng(path, width, height, rgba.data(), std::size_t(width) * 4);
}

// ---- drawing ----

void SdlRenderer::drawQuad(const TexturedQuad& quad) {
    Impl& d = *impl_;
    // Nothing would show, so this returns before the texture is touched: an invisible quad causes
    // no decode or upload.
    if (quad.color.a == 0 || quad.size.width <= 0 || quad.size.height <= 0) {
        ++d.stats.skipped;
        return;
    }
    const Affine p = d.pixelTransform(quad.transform);
    const float w = quad.size.width, h = quad.size.height;
    const Vec2 o = quad.offset;
    const SDL_BlendMode blend = toSdl(quad.blend);

    if (!quad.texture) {
        const Color4B c = filtered(quad.color, quad.filter);
        // Without rotation or skew a plain fill is enough. The y flip puts the far corner above
        // the near one, hence min and fabs.
        if (p.b == 0 && p.c == 0) {
            const Vec2 a = p.apply(o), b = p.apply(o + Vec2(w, h));
            const SDL_FRect r{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x),
                              std::fabs(b.y - a.y)};
            SDL_SetRenderDrawBlendMode(d.renderer, blend);
            SDL_SetRenderDrawColor(d.renderer, c.r, c.g, c.b, c.a);
            const bool drew = d.clippedDraw([&] {
                SDL_RenderFillRectF(d.renderer, &r);
                ++d.stats.fills;
            });
            if (drew) ++d.draws;
            else ++d.stats.skipped;
            return;
        }
        const SDL_Color sc = toSdl(c);
        d.vertices.clear();
        // Counter-clockwise in design space from the bottom left; the two triangles share the
        // diagonal from corner 0 to corner 2.
        for (Vec2 corner : {o, o + Vec2(w, 0), o + Vec2(w, h), o + Vec2(0, h)}) {
            const Vec2 q = p.apply(corner);
            d.vertices.push_back(SDL_Vertex{SDL_FPoint{q.x, q.y}, sc, SDL_FPoint{0, 0}});
        }
        d.indices.assign({0, 1, 2, 0, 2, 3});
        d.geometry(nullptr, blend);
        return;
    }

    // Only the slot, without an upload: a draw served by a scaled copy has no need of the whole
    // image.
    SdlTextureHandle::Uploaded& slotRef = d.slotFor(quad.texture, quad.filter);
    const Color4B color = filtered(quad.color, quad.filter);
    const float tw = float(quad.texture->getPixelsWide()), th = float(quad.texture->getPixelsHigh());
    Rect src = quad.source;
    if (src.size.width <= 0 || src.size.height <= 0) src = Rect(0, 0, tw, th);

    // The quad's axes in pixels; SDL's copy can only rotate, scale and mirror.
    const Vec2 col0(p.a, p.b), col1(p.c, p.d);
    // Pixels per unit along the quad's own axes. A quad squashed flat has a length of 0 and is
    // skipped, which also keeps the divisions below away from zero.
    const float lx = col0.length(), ly = col1.length();
    if (lx <= 0 || ly <= 0) {
        ++d.stats.skipped;
        return;
    }
    // Scaled by both lengths, so the limit applies to the cosine of the angle between the axes and
    // is the same for small and large quads.
    const bool orthogonal = std::fabs(col0.dot(col1)) <= 1e-4f * lx * ly;
    // SDL's copy takes a source rect in whole texels. A fractional one goes to the geometry path,
    // whose texture coordinates are floats.
    const bool integralSource = isIntegral(src.origin.x) && isIntegral(src.origin.y) &&
                                isIntegral(src.size.width) && isIntegral(src.size.height);
    if (orthogonal && integralSource) {
        // Measured in pixels, where y runs down, so a positive angle is clockwise as SDL expects.
        // Tiny angles become exactly 0, so that rounding errors do not rule out the scaled copy.
        double angle = std::atan2(col0.y, col0.x) * kRadToDeg;
        if (std::fabs(angle) < 1e-3) angle = 0;
        const float rad = float(angle) / kRadToDeg;
        // Where the texture's rows run after SDL's rotation, against where the quad needs them
        // (from its top edge towards its bottom edge).
        const Vec2 rowsAfterRotation(-std::sin(rad), std::cos(rad));
        const Vec2 rowsWanted = -col1 / ly;
        // An upright quad has rows (0, 1) on both sides and is not flipped. With x scaled by -1
        // the angle is 180 and SDL's rows run (0, -1) against the wanted (0, 1); the flip then
        // leaves just the left-right mirror.
        bool flipV = rowsAfterRotation.dot(rowsWanted) < 0;
        bool flipH = quad.flipX;
        // Toggled, not set: a quad mirrored by its transform and by flipY comes out upright.
        if (quad.flipY) flipV = !flipV;
        const float pw = lx * w, ph = ly * h;
        const Vec2 centre = p.apply(o + Vec2(w * 0.5f, h * 0.5f));
        // The rect as it lies before rotation, placed around the centre because SDL turns it about
        // its middle when no pivot is given.
        const SDL_FRect dst{centre.x - pw * 0.5f, centre.y - ph * 0.5f, pw, ph};
        const SDL_Rect srcRect{int(std::lround(src.origin.x)), int(std::lround(src.origin.y)),
                               int(std::lround(src.size.width)), int(std::lround(src.size.height))};
        const int flip = (flipH ? SDL_FLIP_HORIZONTAL : 0) | (flipV ? SDL_FLIP_VERTICAL : 0);
        // SDL's software path draws whole pixels: the copy is made at the size it would draw.
        if (angle == 0 && flip == 0) {
            if (SdlTextureHandle::Scaled* scaled = d.scaledCopy(slotRef, quad.texture, quad.filter,
                                                                 srcRect, int(dst.w), int(dst.h))) {
                Impl::setState(*scaled, color, blend);
                // Drawn at the copy's whole size, not at dst's, so nothing is scaled again: a
                // width of 600.7 is drawn as 600.
                const SDL_FRect at{dst.x, dst.y, float(scaled->width), float(scaled->height)};
                const bool drew = d.clippedDraw([&] {
                    SDL_RenderCopyF(d.renderer, scaled->texture, nullptr, &at);
                    ++d.stats.copies;
                });
                if (drew) ++d.draws;
                else ++d.stats.skipped;
                return;
            }
        }
        SdlTextureHandle::Uploaded* slot = d.texturePass(quad.texture, quad.filter);
        if (!slot) {
            ++d.stats.skipped;
            return;
        }
        Impl::setState(*slot, color, blend);
        const bool drew = d.clippedDraw([&] {
            SDL_RenderCopyExF(d.renderer, slot->texture, &srcRect, &dst, angle, nullptr,
                              SDL_RendererFlip(flip));
            ++d.stats.copies;
        });
        if (drew) ++d.draws;
        else ++d.stats.skipped;
        return;
    }

    // Skewed quads and fractional sources end up here, as two textured triangles.
    SdlTextureHandle::Uploaded* slot = d.texturePass(quad.texture, quad.filter);
    if (!slot) {
        ++d.stats.skipped;
        return;
    }
    float u0 = src.getMinX() / tw, u1 = src.getMaxX() / tw;
    float v0 = src.getMinY() / th, v1 = src.getMaxY() / th;  // v0: top row
    if (quad.flipX) std::swap(u0, u1);
    if (quad.flipY) std::swap(v0, v1);
    const SDL_Color sc = toSdl(color);
    const Vec2 corners[4] = {o, o + Vec2(w, 0), o + Vec2(w, h), o + Vec2(0, h)};
    // The corners start at the bottom, so the first two take v1, the source's lower edge. The
    // flips above swapped the coordinates and left the corners alone.
    const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
    d.vertices.clear();
    for (int i = 0; i < 4; ++i) {
        const Vec2 q = p.apply(corners[i]);
        d.vertices.push_back(SDL_Vertex{SDL_FPoint{q.x, q.y}, sc, uvs[i]});
    }
    d.indices.assign({0, 1, 2, 0, 2, 3});
    d.geometry(slot, blend);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, int count,
                                BlendMode blend, ColorFilter filter) {
    Impl& d = *impl_;
    // Leftover vertices that do not make a triangle are dropped: 8 are drawn as 6.
    count -= count % 3;
    if (!vertices || count <= 0) return;
    SdlTextureHandle::Uploaded* slot = nullptr;
    if (texture) {
        slot = d.texturePass(texture, filter);
        if (!slot) {
            ++d.stats.skipped;
            return;
        }
    }
    d.vertices.clear();
    // Left empty on purpose: geometry() then reads the vertices as a plain list.
    d.indices.clear();
    d.vertices.reserve(std::size_t(count));
    bool visible = false;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        const Vec2 q = d.toPixel(v.position);
        // Texture colours are filtered in the grey copy; vertex colours are filtered here.
        const Color4B c = filtered(v.color, filter);
        // One vertex with some alpha is enough to draw them all; the call is skipped only if every
        // vertex is fully transparent.
        visible = visible || c.a > 0;
        d.vertices.push_back(SDL_Vertex{SDL_FPoint{q.x, q.y}, toSdl(c), SDL_FPoint{v.uv.x, v.uv.y}});
    }
    if (!visible) {
        ++d.stats.skipped;
        return;
    }
    d.geometry(slot, toSdl(blend));
}

void SdlRenderer::drawPolygon(const Vec2* points, int count, const Color4F& fill, float borderWidth,
                              const Color4F& border) {
    Impl& d = *impl_;
    if (!points || count < 3) return;
    const Color4B fillColor = toBytes(fill);
    if (fillColor.a > 0) {
        const SDL_Color sc = toSdl(fillColor);
        d.vertices.clear();
        d.indices.clear();
        for (int i = 0; i < count; ++i) {
            const Vec2 q = d.toPixel(points[i]);
            d.vertices.push_back(SDL_Vertex{SDL_FPoint{q.x, q.y}, sc, SDL_FPoint{0, 0}});
        }
        // A fan around point 0: five points give (0,1,2), (0,2,3) and (0,3,4). It fills a convex
        // outline exactly.
        for (int i = 1; i + 1 < count; ++i) d.indices.insert(d.indices.end(), {0, i, i + 1});
        d.geometry(nullptr, SDL_BLENDMODE_BLEND);
    }
    // The border is a second draw on top of the fill, so a polygon with both counts as two draws.
    const Color4B borderColor = toBytes(border);
    if (borderWidth > 0 && borderColor.a > 0) {
        // Each edge as a band at least one pixel wide, centred on the edge.
        const float half = std::max(0.5f, borderWidth * 0.5f * std::max(d.sx, d.sy));
        const SDL_Color sc = toSdl(borderColor);
        d.vertices.clear();
        d.indices.clear();
        for (int i = 0; i < count; ++i) {
            // The modulo joins the last point to the first and closes the outline.
            const Vec2 a = d.toPixel(points[i]), b = d.toPixel(points[(i + 1) % count]);
            const Vec2 dir = (b - a).normalized();
            const Vec2 n(-dir.y * half, dir.x * half);
            // Each band runs on by half its width at both ends, which fills the notch that would
            // otherwise show at the outer side of a corner.
            const Vec2 ext = dir * half;
            // Each edge adds four vertices of its own, so its indices count from where they start.
            const int base = int(d.vertices.size());
            for (Vec2 q : {a - ext + n, b + ext + n, b + ext - n, a - ext - n})
                d.vertices.push_back(SDL_Vertex{SDL_FPoint{q.x, q.y}, sc, SDL_FPoint{0, 0}});
            d.indices.insert(d.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        d.geometry(nullptr, SDL_BLENDMODE_BLEND);
    }
}

// ---- clipping ----

void SdlRenderer::beginInvertedClip(const Rect& hole) {
    // Turned into pixels once, with the scale of this moment. Inside a hole nothing is drawn until
    // the matching endInvertedClip.
    impl_->holes.push_back(impl_->pixelRect(hole));
    impl_->recomputeRegions();
}

void SdlRenderer::endInvertedClip() {
    if (impl_->holes.empty()) {
        log("SdlRenderer: endInvertedClip without beginInvertedClip");
        return;
    }
    // Closes the hole opened last, so inverted clips have to be nested.
    impl_->holes.pop_back();
    impl_->recomputeRegions();
}

void SdlRenderer::pushClipRect(const Rect& rect) {
    Impl& d = *impl_;
    SDL_Rect r = d.pixelRect(rect);
    // Cut to the rect below it, or to the output for the first, so the top of the stack alone is
    // the clip in force.
    r = intersect(r, d.clipStack.empty() ? SDL_Rect{0, 0, d.outW, d.outH} : d.clipStack.back());
    // Pushed even when nothing is left of it: draws are then skipped, and the matching popClipRect
    // still finds its own entry.
    d.clipStack.push_back(r);
    d.recomputeRegions();
}

void SdlRenderer::popClipRect() {
    // A pop too many is logged and ignored, leaving the clip as it was.
    if (impl_->clipStack.empty()) {
        log("SdlRenderer: popClipRect without pushClipRect");
        return;
    }
    impl_->clipStack.pop_back();
    impl_->recomputeRegions();
}

}  // namespace engine
