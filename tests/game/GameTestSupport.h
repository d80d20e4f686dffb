#pragma once
// Shared set-up for the game tests: a fresh runtime, silent audio, a content folder with the
// sounds the navigator asks for, and a writable folder.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"

namespace gametest {

inline std::string fixture(const std::string& name) {
    return std::string(BW_TEST_FIXTURES) + "/" + name;
}

// A folder of its own per test, removed afterwards.
class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("bw_") + tag + "_" + info->test_suite_name() + "_" +
                           info->name() + "_" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string str() const { return path_.string() + "/"; }
    // Copies a fixture sound to sound/<name>.ogg through the file layer, as an installed
    // download would arrive, so that a name it could not find before is looked up again.
    void addSound(const std::string& name, const std::string& fixtureName) const {
        std::filesystem::create_directories(path_ / "sound");
        std::string bytes;
        ASSERT_TRUE(engine::Files::instance().readText(fixture(fixtureName), bytes));
        ASSERT_TRUE(engine::Files::instance().writeFile((path_ / "sound" / (name + ".ogg")).string(), bytes));
    }

private:
    std::filesystem::path path_;
};

inline constexpr const char* kShortTone = "audio/tone_500ms_mono_22050.ogg";    // 0.5 s
inline constexpr const char* kLongTone = "audio/tone_1250ms_stereo_44100.ogg";  // 1.25 s

class GameTest : public ::testing::Test {
protected:
    GameTest() : content_("content"), writable_("writable") {}

    void SetUp() override {
        engine::Files& files = engine::Files::instance();
        files.clearSearchPaths();
        files.setResourceRoot(content_.str());
        files.setWritablePath(writable_.str());
        engine::AudioEngine::instance().open(engine::AudioEngine::Output::Silent);
        SoundMgr::reset();
        logSink_ =
            engine::addLogSink([this](const std::string& line) { logLines_.push_back(line); });
    }

    void TearDown() override {
        engine::removeLogSink(logSink_);
        SoundMgr::reset();
        PublicPopWin::openWins.clear();
        PublicPopWin::Publiclayer = nullptr;
        engine::Runtime::destroyInstance();
        engine::AudioEngine::instance().close();
        engine::Files& files = engine::Files::instance();
        files.clearSearchPaths();
        files.setResourceRoot("");
    }

    void frames(int count) {
        engine::FrameRunner runner;
        runner.runFrames(count);
    }

    int countLog(const std::string& line) const {
        int n = 0;
        for (const std::string& l : logLines_)
            if (l == line) ++n;
        return n;
    }

    TempDir content_;
    TempDir writable_;
    std::vector<std::string> logLines_;
    int logSink_ = 0;
};

}  // namespace gametest
