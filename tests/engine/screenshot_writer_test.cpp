// Screenshots written off the game thread: every frame handed over lands complete, under its
// name, with the bytes the encoder gives for its pixels, whatever the queue's length; finish
// returns only once all are on disk; frames that cannot be written are counted and leave
// nothing behind. Large scaled draws on the software renderer, copied from a copy kept at the
// drawn size, look like the scaled draws they replace.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/PngEncoder.h"
#include "engine/render/ScreenshotWriter.h"
#include "engine/render/Texture.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Sprite.h"
#include "support/FrameImage.h"

namespace {

std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A frame whose pixels depend on `n`, so that frames mixed up would show.
engine::ScreenshotWriter::Frame frameOf(engine::ScreenshotWriter& writer, const std::string& path,
                                        int n) {
    engine::ScreenshotWriter::Frame frame = writer.blankFrame();
    frame.path = path;
    frame.width = 64;
    frame.height = 40;
    frame.rgba.assign(64 * 40 * 4, 0);
    for (std::size_t i = 0; i < frame.rgba.size(); ++i)
        frame.rgba[i] = uint8_t((i * 7 + std::size_t(n) * 31) % 251);
    return frame;
}

TEST(ScreenshotWriterTest, EveryFrameLandsWholeUnderItsNameWithTheEncodersBytes) {
    for (const std::size_t waiting : {std::size_t(1), std::size_t(4)}) {
        bwtest::TempDir dir;
        std::vector<std::vector<uint8_t>> expected;
        {
            engine::ScreenshotWriter writer(waiting);
            for (int n = 0; n < 12; ++n) {
                engine::ScreenshotWriter::Frame frame =
                    frameOf(writer, dir.file("shot-" + std::to_string(n) + ".png"), n);
                expected.push_back(engine::encodePng(frame.width, frame.height, frame.rgba.data(),
                                                     std::size_t(frame.width) * 4));
                writer.write(std::move(frame));
            }
            writer.finish();
            // Everything is on disk once finish returns, before the writer goes.
            for (int n = 0; n < 12; ++n)
                EXPECT_EQ(readBytes(dir.file("shot-" + std::to_string(n) + ".png")),
                          expected[std::size_t(n)])
                    << "frame " << n << ", queue " << waiting;
            EXPECT_EQ(writer.failures(), 0);
        }
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            ++files;
            EXPECT_EQ(entry.path().extension(), ".png") << entry.path();
        }
        EXPECT_EQ(files, 12);
    }
}

TEST(ScreenshotWriterTest, FramesThatCannotBeWrittenAreCountedAndLeaveNothing) {
    bwtest::TempDir dir;
    engine::ScreenshotWriter writer;
    writer.write(frameOf(writer, dir.file("missing/shot.png"), 1));  // no such folder
    engine::ScreenshotWriter::Frame empty = writer.blankFrame();
    empty.path = dir.file("empty.png");
    writer.write(std::move(empty));  // no pixels
    writer.write(frameOf(writer, dir.file("good.png"), 2));
    writer.finish();
    EXPECT_EQ(writer.failures(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("empty.png")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing/shot.png.part")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("good.png")));
}

TEST(ScaledCopyTest, ALargeScaledDrawLooksTheSameFromItsKeptCopy) {
    // A big quadrant picture drawn at 1.25 over several frames: the first frames scale it as
    // they come, the later ones copy the kept copy.
    auto renderer = engine::SdlRenderer::createOffscreen(900, 700);
    engine::RefPtr<engine::Texture> texture(bwtest::quadrantTexture(
        640, 480, engine::Color4B{255, 0, 0, 255}, engine::Color4B{0, 255, 0, 255},
        engine::Color4B{0, 0, 255, 128}, engine::Color4B{255, 255, 255, 200}));
    engine::RefPtr<engine::Sprite> sprite(engine::Sprite::createWithTexture(texture.get()));
    sprite->setPosition(450, 350);
    sprite->setScale(1.25f);
    std::vector<bwtest::FrameImage> frames;
    for (int i = 0; i < 5; ++i) {
        renderer->beginFrame(engine::Color4B{10, 20, 30, 255});
        sprite->visit(*renderer, engine::Affine::identity(), false);
        renderer->endFrame();
        frames.push_back(bwtest::FrameImage::capture(*renderer));
    }
    const bwtest::FrameImage& scaled = frames.front();
    for (std::size_t f = 1; f < frames.size(); ++f) {
        int off = 0;
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                if (!bwtest::colorNear(frames[f].pixel(x, y), scaled.pixel(x, y),
                                       bwtest::kBlendTolerance))
                    ++off;
        // Only the rounding along the picture's edges may differ.
        EXPECT_LT(off, 2 * (800 + 600)) << "frame " << f;
    }
    // The quadrants sit where a 1.25 scale puts them.
    EXPECT_TRUE(bwtest::rgbNear(frames.back().at(450 - 300, 350 + 200), engine::Color4B{255, 0, 0, 255}, 0));
    EXPECT_TRUE(bwtest::rgbNear(frames.back().at(450 + 300, 350 + 200), engine::Color4B{0, 255, 0, 255}, 0));
    // The created texture and sprite were handed to the release pool as well.
    sprite = nullptr;
    texture = nullptr;
    engine::ReleasePool::instance().drain();
}

}  // namespace
