// Encoding a captured 1334 x 750 frame: the title page of a headless run (a starry
// background, planets, ships, the logo and texts), written as a PNG file by SDL_image (the
// former screenshot writer) and by the engine's encoder, and encoded in memory. Times are
// wall-clock: the encoder compresses on several threads.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/PngEncoder.h"
#include "host/Options.h"
#include "host/Program.h"

namespace {

constexpr int kTitleFrame = 600;

const std::filesystem::path& benchDir() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                             ("bw_screenshot_bench_" + std::to_string(::getpid()));
    return dir;
}

// The title page as the program captures it; empty when the run could not make it.
const engine::RgbaImage& titleFrame() {
    static const engine::RgbaImage frame = [] {
        engine::setLogToStderr(false);
        const std::filesystem::path shots = benchDir() / "run";
        host::Options options;
        options.headless = true;
        options.frames = kTitleFrame;
        options.seed = 7;
        options.screenshotDir = shots.string();
        options.screenshotEvery = kTitleFrame;
        options.writableDir = (benchDir() / "writable").string() + "/";
        options.contentDir = BW_CONTENT_DIR;
        engine::RgbaImage image;
        if (host::run(options) == 0)
            engine::readImageFile((shots / host::screenshotName(kTitleFrame)).string(), image);
        return image;
    }();
    return frame;
}

bool ready(benchmark::State& state) {
    if (titleFrame().width == 1334 && titleFrame().height == 750) return true;
    state.SkipWithError("no title frame: is the content built?");
    return false;
}

void BM_WriteFrame_SdlImage(benchmark::State& state) {
    if (!ready(state)) return;
    const engine::RgbaImage& f = titleFrame();
    // The offscreen renderer's surface format, as the former writer received it.
    SDL_Surface* rgba =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(f.pixels.data()), f.width, f.height,
                                           32, f.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rgba);
    const std::string path = (benchDir() / "sdl.png").string();
    for (auto _ : state) benchmark::DoNotOptimize(IMG_SavePNG(surface, path.c_str()));
    SDL_FreeSurface(surface);
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}

void BM_WriteFrame_Engine(benchmark::State& state) {
    if (!ready(state)) return;
    const engine::RgbaImage& f = titleFrame();
    const std::string path = (benchDir() / "engine.png").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            engine::writePng(path, f.width, f.height, f.pixels.data(), std::size_t(f.width) * 4));
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}

void BM_EncodeFrame_Engine(benchmark::State& state) {
    if (!ready(state)) return;
    const engine::RgbaImage& f = titleFrame();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> png =
            engine::encodePng(f.width, f.height, f.pixels.data(), std::size_t(f.width) * 4);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    state.counters["bytes"] = double(bytes);
}

}  // namespace

BENCHMARK(BM_WriteFrame_SdlImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeFrame_Engine)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
