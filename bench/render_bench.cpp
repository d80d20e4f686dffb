// One battle-like frame on the 1334 x 750 offscreen software renderer: four blended full-screen
// colour layers and 300 rotated, scaled sprites with alpha. Drawn through the scene graph and
// SdlRenderer, and with the same SDL calls made directly on the same kind of renderer.
// BM_Overhead alternates both and reports their times and the scene graph's overhead.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr int kWidth = 1334, kHeight = 750;
constexpr int kSprites = 300;
// Side of the square sprite image in pixels. discPixels() relies on its size to keep the colour
// ramps inside a byte: at the last column red is 255 - 47 * 4 = 67, and at the last row green is
// 80 + 47 * 3 = 221.
constexpr int kImage = 48;

// x and y are the sprite's centre in design coordinates with y up; rotation is in degrees.
// DirectFrame converts both to what SDL expects.
struct SpritePlacement {
    float x, y, rotation, scale;
};

struct LayerColor {
    uint8_t r, g, b, a;
};

// Drawn in this order. The first is opaque and hides the clear colour; the other three have to be
// blended with what lies below.
const LayerColor kLayers[4] = {{20, 30, 60, 255}, {0, 0, 0, 80}, {200, 120, 40, 60}, {40, 200, 90, 50}};

// Computed from the index alone, so both frames get the same list on every run. Sprite 21 gets x =
// 40 + 2037 % 1254 = 823, y = 40 + 1113 % 670 = 483, rotation 57.5 and scale 0.875. The added half
// degree means no sprite is ever turned by an exact multiple of 90 degrees.
std::vector<SpritePlacement> placements() {
    std::vector<SpritePlacement> out;
    for (int i = 0; i < kSprites; ++i) {
        out.push_back({float(40 + (i * 97) % (kWidth - 80)), float(40 + (i * 53) % (kHeight - 80)),
                       float((i * 37) % 360) + 0.5f, 0.75f + float(i % 5) * 0.125f});
    }
    return out;
}

// A disc with soft edges: every sprite needs real alpha blending.
std::vector<uint8_t> discPixels() {
    std::vector<uint8_t> px(kImage * kImage * 4);
    // 23.5, the point midway between the two middle pixels, so the disc is symmetric.
    const float c = (kImage - 1) * 0.5f;
    for (int y = 0; y < kImage; ++y) {
        for (int x = 0; x < kImage; ++x) {
            const float d = std::hypot(float(x) - c, float(y) - c) / c;
            uint8_t* p = &px[std::size_t(y * kImage + x) * 4];
            p[0] = uint8_t(255 - x * 4);
            p[1] = uint8_t(80 + y * 3);
            p[2] = 200;
            // Fully opaque up to three quarters of the radius, then a linear fall to zero at the
            // rim: d = 0.9 gives 0.1 * 4 * 255, about 102. The corners have d of about 1.41, and
            // the test for d >= 1 keeps their negative result from being converted to a byte.
            p[3] = uint8_t(d >= 1 ? 0 : 255 * std::min(1.0f, (1 - d) * 4));
        }
    }
    return px;
}

// ---- through the scene graph ----

class GraphFrame {
public:
    GraphFrame() : renderer_(engine::SdlRenderer::createOffscreen(kWidth, kHeight)) {
        root_.reset(engine::Node::create());
        for (const LayerColor& c : kLayers)
            root_->addChild(engine::ColorLayer::create(engine::Color4B{c.r, c.g, c.b, c.a}, kWidth, kHeight));
        const std::vector<uint8_t> px = discPixels();
        engine::Texture* texture = engine::Texture::createFromRGBA(kImage, kImage, px.data());
        for (const SpritePlacement& p : placements()) {
            engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
            sprite->setPosition(p.x, p.y);
            sprite->setRotation(p.rotation);
            sprite->setScale(p.scale);
            root_->addChild(sprite);
        }
        // Empties the pool during set-up, because draw() never drains it.
        engine::ReleasePool::instance().drain();
    }
    void draw() {
        renderer_->beginFrame(engine::Color4B{0, 0, 0, 255});
        root_->visit(*renderer_, engine::Affine::identity(), false);
        renderer_->endFrame();
    }
    // Describes the frame drawn last, so call it after draw().
    int copies() const { return renderer_->getLastFrameStats().copies; }

private:
    std::unique_ptr<engine::SdlRenderer> renderer_;
    // Declared after renderer_ and therefore destroyed before it, so the nodes go while the
    // renderer still exists.
    engine::RefPtr<engine::Node> root_;
};

// ---- the same SDL calls, made directly ----

class DirectFrame {
public:
    DirectFrame() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        // Draws straight into surface_, which has to outlive the renderer.
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        const std::vector<uint8_t> px = discPixels();
        // RGBA32 means the bytes R, G, B, A in memory order on any machine, which is how
        // discPixels() writes them.
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, kImage, kImage);
        SDL_UpdateTexture(texture_, nullptr, px.data(), kImage * 4);
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
        for (const SpritePlacement& p : placements()) {
            // Between 36 and 60 pixels. Sprite 21 is 42 wide, so its centre (823, 483) becomes the
            // top left corner (802, 750 - 483 - 21 = 246).
            const float size = kImage * p.scale;
            // Design y points up; the surface's rows go down.
            dst_.push_back(SDL_FRect{p.x - size / 2, float(kHeight) - p.y - size / 2, size, size});
            angles_.push_back(p.rotation);
        }
    }
    // Destroying a renderer also frees its textures, so the texture goes first; the surface goes
    // last because the renderer draws into it.
    ~DirectFrame() {
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    void draw() {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // Fills use the renderer's own blend mode, not the texture's. Without this the translucent
        // layers would overwrite what is below them.
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        const SDL_FRect full{0, 0, float(kWidth), float(kHeight)};
        for (const LayerColor& c : kLayers) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &full);
        }
        // The null centre turns each sprite about the middle of its rectangle.
        for (std::size_t i = 0; i < dst_.size(); ++i)
            SDL_RenderCopyExF(renderer_, texture_, nullptr, &dst_[i], angles_[i], nullptr, SDL_FLIP_NONE);
        // SDL may queue draw calls; flushing makes the work happen inside the measured frame.
        SDL_RenderFlush(renderer_);
    }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<SDL_FRect> dst_;
    std::vector<double> angles_;
};

void BM_SceneGraphFrame(benchmark::State& state) {
    GraphFrame frame;
    for (auto _ : state) frame.draw();
    state.counters["copies"] = frame.copies();
}
BENCHMARK(BM_SceneGraphFrame)->Unit(benchmark::kMillisecond);

void BM_DirectSdlFrame(benchmark::State& state) {
    DirectFrame frame;
    for (auto _ : state) frame.draw();
}
BENCHMARK(BM_DirectSdlFrame)->Unit(benchmark::kMillisecond);

// Alternating frames so that both see the same machine state; the reported time is the pair.
void BM_Overhead(benchmark::State& state) {
    GraphFrame graph;
    DirectFrame direct;
    using Clock = std::chrono::steady_clock;
    Clock::duration graphTime{}, directTime{};
    for (auto _ : state) {
        // t1 ends one measurement and starts the next, so nothing falls between the two.
        auto t0 = Clock::now();
        graph.draw();
        auto t1 = Clock::now();
        direct.draw();
        auto t2 = Clock::now();
        graphTime += t1 - t0;
        directTime += t2 - t1;
    }
    const double n = double(state.iterations());
    const double graphMs = std::chrono::duration<double, std::milli>(graphTime).count() / n;
    const double directMs = std::chrono::duration<double, std::milli>(directTime).count() / n;
    state.counters["graph_ms"] = graphMs;
    state.counters["direct_ms"] = directMs;
    // Relative to the direct time: 12 ms against 10 ms gives 20 percent. A zero direct time
    // reports 0 instead of dividing by it.
    state.counters["overhead_pct"] = directMs > 0 ? (graphMs - directMs) / directMs * 100.0 : 0.0;
}
BENCHMARK(BM_Overhead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
