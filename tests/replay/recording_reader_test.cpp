// The recording file: what the reader accepts and what it refuses (always with one line
// naming the line), the write-and-read round trip, and the refusals of a replay before it runs:
// other content, a folder that already holds a profile.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "game/GameTestSupport.h"
#include "host/ReplayRun.h"
#include "replay/ContentDigest.h"
#include "replay/RecordingFormat.h"
#include "replay/RecordingReader.h"

namespace {

// A hand-made recording with one record of every kind.
const char* const kSample =
    "blazewing-replay 1\n"
    "version 0.1\n"
    "content 0123456789abcdef\n"
    "seed 3\n"
    "clock 1767225600000 3600\n"
    "autoplay 1\n"
    "battle 1001:hard\n"
    "account-server http://127.0.0.1:9/\n"
    "debug-cfg {\"skip\":1}\n"
    "profile <plist%20version=\"1.0\">\n"
    "step 1 3f91111111111111\n"
    "touch 5 b began 0 43c80000 43960000\n"
    "http 6 1 200 1 ~ {\"code\":0}\n"
    "touch 6 p moved 8 43c90000 43960000\n"
    "key 7 b 6 1\n"
    "text 7 b h%C3%A9llo%20you\n"
    "backspace 8 b\n"
    "background 9 b\n"
    "job 9 preload%20files\n"
    "foreground 10 b\n"
    "step 11 3fa1111111111111\n"
    "touch 11 p ended 8 43c90000 43960000\n"
    "check 60 2 00000000deadbeef\n"
    "end 61\n";

// `getline` strips the newline and yields no extra empty entry for a closing one, so `kSample`
// gives 24 entries and entry i is line i + 1 of the file.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Puts a newline after each line, so the result is a file cut exactly between two lines. A `count`
// of 0 gives an empty file, and one past the end gives the whole text.
std::string join(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
    return text;
}

// Changes only the first match, so `from` has to be long enough to hit the intended line. A
// pattern that is not found fails the test here; otherwise a case would go on with an unchanged,
// valid sample.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST(RecordingReaderTest, ReadsEveryKindOfRecord) {
    const replay::ReadResult read = replay::readRecording(kSample);
    ASSERT_TRUE(read.ok) << read.error;
    const replay::Recording& r = read.recording;
    EXPECT_EQ(r.programVersion, "0.1");
    EXPECT_EQ(r.seed, 3u);
    EXPECT_EQ(r.clockStartMillis, 1767225600000);
    EXPECT_EQ(r.utcOffsetSeconds, 3600);
    EXPECT_TRUE(r.autoplay);
    EXPECT_EQ(r.battle, "1001:hard");
    EXPECT_EQ(r.accountServer, "http://127.0.0.1:9/");
    ASSERT_TRUE(r.debugConfig.has_value());
    EXPECT_EQ(*r.debugConfig, "{\"skip\":1}");
    ASSERT_TRUE(r.profile.has_value());
    EXPECT_EQ(*r.profile, "<plist version=\"1.0\">");
    ASSERT_EQ(r.steps.size(), 2u);
    // The step field is the bit pattern of a double in hex. 3f91111111111111 has the exponent -6
    // and a fraction of about 1.0667, and 1.0667 / 64 is 1/60; the second record is twice that.
    EXPECT_DOUBLE_EQ(r.steps[0].seconds, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(r.steps[1].seconds, 1.0 / 30.0);
    // Touches, keys, text, backspace and the two background changes share this list in file order.
    // The `http`, `job`, `step` and `check` records go to lists of their own and do not shift
    // these indexes.
    ASSERT_EQ(r.inputs.size(), 8u);
    EXPECT_EQ(r.inputs[0].event.kind, engine::InputEvent::Kind::Touch);
    EXPECT_EQ(r.inputs[0].frame, 5u);
    // The letter after the frame number sets this flag: `b` is an input made before the frame, `p`
    // one made during it, as in the next touch.
    EXPECT_FALSE(r.inputs[0].inFrame);
    // Locations are float bit patterns: 43c80000 is 1.5625 * 256 = 400, and 43960000 is 1.171875 *
    // 256 = 300.
    EXPECT_FLOAT_EQ(r.inputs[0].event.location.x, 400.0f);
    EXPECT_FLOAT_EQ(r.inputs[0].event.location.y, 300.0f);
    EXPECT_TRUE(r.inputs[1].inFrame);
    EXPECT_EQ(r.inputs[1].event.touchId, 8);
    EXPECT_EQ(r.inputs[2].event.key, engine::KeyCode::Back);
    EXPECT_TRUE(r.inputs[2].event.pressed);
    // Escapes are undone byte by byte: %C3%A9 becomes the two UTF-8 bytes of one letter, and %20 a
    // space.
    EXPECT_EQ(r.inputs[3].event.text, "h\xC3\xA9llo you");
    EXPECT_EQ(r.inputs[4].event.kind, engine::InputEvent::Kind::Backspace);
    EXPECT_EQ(r.inputs[5].event.kind, engine::InputEvent::Kind::EnterBackground);
    EXPECT_EQ(r.inputs[6].event.kind, engine::InputEvent::Kind::EnterForeground);
    EXPECT_EQ(r.inputs[7].event.phase, engine::EventHub::TouchPhase::Ended);
    ASSERT_EQ(r.replies.size(), 1u);
    EXPECT_EQ(r.replies[0].request, 1u);
    EXPECT_EQ(r.replies[0].status, 200);
    EXPECT_TRUE(r.replies[0].succeeded);
    // A lone `~` in the file stands for an empty text field, since an empty field between two
    // spaces could not be told from a missing one.
    EXPECT_EQ(r.replies[0].errorText, "");
    EXPECT_EQ(r.replies[0].body, "{\"code\":0}");
    ASSERT_EQ(r.checkpoints.size(), 1u);
    EXPECT_EQ(r.checkpoints[0].hash, 0xdeadbeefull);
    EXPECT_EQ(r.checkpoints[0].scene, 2);
    ASSERT_EQ(r.takeUps.size(), 1u);
    EXPECT_EQ(r.takeUps[0].frame, 9u);
    EXPECT_EQ(r.takeUps[0].what, "preload files");
    EXPECT_EQ(r.lastFrame, 61u);
}

TEST(RecordingReaderTest, WhatIsWrittenReadsBackTheSame) {
    const replay::ReadResult read = replay::readRecording(kSample);
    ASSERT_TRUE(read.ok) << read.error;
    const std::string written = replay::writeRecording(read.recording);
    // Equality to the byte also pins the order of records. The writer has to merge the separate
    // lists again: in frame 6 the reply comes before the pilot's touch, and in frame 9 the
    // background record before the job.
    EXPECT_EQ(written, kSample);
    // Texts that could clash with the format: the empty one, a real `~` that must not read back as
    // empty, the escape sign itself, separators, and bytes outside printable ASCII.
    for (const std::string& text :
         {std::string(), std::string("a b%c~\n\t\x01\xff"), std::string("~"), std::string("%")}) {
        std::string back;
        ASSERT_TRUE(replay::unescapeText(replay::escapeText(text), back)) << text;
        EXPECT_EQ(back, text);
        // Fields are separated by spaces, so one left in an escaped text would split it in two.
        EXPECT_EQ(replay::escapeText(text).find(' '), std::string::npos);
    }
}

TEST(RecordingReaderTest, StickTiltsReadAndWriteBackAndOrderWithinAFrameIsRestored) {
    // A stick record, and a key made before frame 6 written after the pilot's touch during it.
    const std::string text = replaced(replaced(kSample, "key 7 b 6 1\n", ""),
                                      "touch 6 p moved 8 43c90000 43960000\n",
                                      "touch 6 p moved 8 43c90000 43960000\nkey 6 b 27 1\nstick 7 b 3f000000 bf800000\n");
    const replay::ReadResult read = replay::readRecording(text);
    ASSERT_TRUE(read.ok) << read.error;
    // Input 0 is still the touch of frame 5. The key of frame 6 stands after the touch in the
    // file, yet has to come out ahead of it because it is marked `b`. Such a swap is accepted only
    // within one frame; a falling frame number is refused.
    const auto& inputs = read.recording.inputs;
    ASSERT_GE(inputs.size(), 4u);
    EXPECT_EQ(inputs[1].event.key, engine::KeyCode::Right);  // before the frame's own touch
    EXPECT_FALSE(inputs[1].inFrame);
    EXPECT_TRUE(inputs[2].inFrame);
    ASSERT_EQ(inputs[3].event.kind, engine::InputEvent::Kind::Stick);
    // 3f000000 is 0.5 and bf800000 is -1.0, in the same float encoding as the locations.
    EXPECT_FLOAT_EQ(inputs[3].event.tilt.x, 0.5f);
    EXPECT_FLOAT_EQ(inputs[3].event.tilt.y, -1.0f);
    const std::string written = replay::writeRecording(read.recording);
    EXPECT_NE(written.find("\nstick 7 b 3f000000 bf800000\n"), std::string::npos);
    // Only readability is checked here, not equality with `text`, because the inputs of frame 6
    // are now held in another order than the file had.
    EXPECT_TRUE(replay::readRecording(written).ok);
    // A tilt past the rim is no stick's.
    const replay::ReadResult bad = replay::readRecording(replaced(text, "bf800000", "c0000000"));
    // c0000000 is -2.0. The accepted pair 0.5 and -1.0 already has a length of about 1.12, so the
    // limit is not a strict unit circle.
    EXPECT_FALSE(bad.ok);
    EXPECT_NE(bad.error.find("bad stick tilt"), std::string::npos) << bad.error;
}

TEST(RecordingReaderTest, EveryCutOffCopyIsRefusedWithOneLine) {
    const std::vector<std::string> lines = linesOf(kSample);
    ASSERT_LE(lines.size(), 50u);
    // Stops one short of the full count, since all 24 lines are a valid recording. Count 0 is the
    // empty file, and count 23 lacks only the `end` line.
    for (std::size_t count = 0; count < lines.size(); ++count) {
        const replay::ReadResult read = replay::readRecording(join(lines, count));
        EXPECT_FALSE(read.ok) << count << " lines";
        // `rfind` with position 0 matches only at the start, so the refusal must begin with the
        // line number.
        EXPECT_EQ(read.error.rfind("line ", 0), 0u) << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << read.error;
    }
    // Cut inside a line: the last line has no newline.
    const std::string text = kSample;
    // Taking off three characters removes "61" and its newline, which leaves "end " as an
    // unfinished last line.
    const replay::ReadResult cut = replay::readRecording(text.substr(0, text.size() - 3));
    EXPECT_FALSE(cut.ok);
    EXPECT_NE(cut.error.find("cut off"), std::string::npos) << cut.error;
}

TEST(RecordingReaderTest, RefusesBrokenFilesWithTheLineAtFault) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // a part of the refusal
    };
    const std::string s = kSample;
    const std::vector<Case> cases = {
        {"empty", "", "line 1: empty file"},
        {"not a recording", "hello\n", "line 1: not a blazewing recording"},
        {"another format version", replaced(s, "blazewing-replay 1", "blazewing-replay 2"),
         "line 1: format version 2"},
        {"huge frame", replaced(s, "touch 5 b", "touch 99999999999999999999 b"),
         "line 12: bad frame number"},
        {"frame past the limit", replaced(s, "check 60", "check 100000001"),
         "line 23: frame 100000001 out of range"},
        {"frame zero", replaced(s, "touch 5 b", "touch 0 b"), "line 12: frame 0 out of range"},
        {"inputs out of order", replaced(s, "key 7 b", "key 4 b"),
         "line 15: frame 4 comes after frame 6"},
        {"end before the last input", replaced(s, "end 61", "end 10"),
         "line 24: the last frame 10"},
        {"line after the end", s + "end 62\n", "line 25: a line after the end line"},
        {"unknown record", replaced(s, "backspace 8 b", "jump 8 b"),
         "line 17: unknown record 'jump'"},
        {"bad touch phase", replaced(s, "began", "pressed"), "line 12: bad touch phase"},
        {"bad location", replaced(s, "43c80000", "7fc00000"), "line 12: bad touch location"},
        {"short field", replaced(s, "43c80000 43960000\nhttp", "43c80000\nhttp"),
         "line 12: 'touch' needs 6"},
        {"bad escape", replaced(s, "%C3%A9", "%C"), "line 16: bad text field"},
        {"bad step", replaced(s, "3f91111111111111", "bff0000000000000"),
         "line 11: bad frame step"},
        {"header after frames", replaced(s, "check 60", "seed 4\ncheck 60"),
         "line 23: 'seed' after the first"},
        {"header twice", replaced(s, "autoplay 1\n", "autoplay 1\nseed 4\n"),
         "line 7: a header line given twice"},
        {"missing header", replaced(s, "seed 3\n", ""),
         "line 10: 'step' before the header is complete"},
        {"huge status", replaced(s, "http 6 1 200", "http 6 1 99999999999999999999"),
         "line 13: bad HTTP status"},
    };
    for (const Case& c : cases) {
        const replay::ReadResult read = replay::readRecording(c.text);
        EXPECT_FALSE(read.ok) << c.what;
        // Looks for a part of the message, so its remaining wording may change without breaking
        // the case.
        EXPECT_NE(read.error.find(c.error), std::string::npos) << c.what << ": " << read.error;
        EXPECT_EQ(read.error.find('\n'), std::string::npos) << c.what;
    }
}

// Refusals are observed through the log: a sink collects the lines, and the tests expect exactly
// one. Anything else logged on the way to a refusal would fail them.
class ReplayRefusalTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink holds `this`, so it has to be removed in `TearDown` before the fixture is
        // destroyed.
        sink_ = engine::addLogSink([this](const std::string& line) { lines_.push_back(line); });
        engine::setLogToStderr(false);
    }
    void TearDown() override {
        engine::removeLogSink(sink_);
        engine::setLogToStderr(true);
    }
    // `kSample` made with this build's content.
    static std::string sampleForContent() {
        // With the matching digest the content check passes, so a test can reach the checks on the
        // records or the folder.
        return replaced(kSample, "content 0123456789abcdef",
                        "content " + replay::contentDigest(BW_CONTENT_DIR));
    }
    // Returns the exit code of a refusal, or `nullopt` when the replay may start. `refusal()` is
    // asked before `begin()`, so a run already refused never touches the writable folder.
    std::optional<int> begin(const std::string& text, const std::string& writable) {
        {
            // The inner block closes the stream, so the whole text is on disk before `ReplayRun`
            // is given the file.
            std::ofstream out(dir_.str() + "rec.txt");
            out << text;
        }
        host::Options options;
        options.replayFile = dir_.str() + "rec.txt";
        options.verify = true;
        host::ReplayRun run(options);
        if (auto refused = run.refusal()) return refused;
        return run.begin(BW_CONTENT_DIR, writable, 0);
    }
    gametest::TempDir dir_{"refusal"};
    std::vector<std::string> lines_;
    int sink_ = 0;
};

TEST_F(ReplayRefusalTest, AnotherContentDigestIsRefused) {
    EXPECT_EQ(begin(kSample, dir_.str() + "new"), host::kReplayRefusedExitCode);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("made with other content (digest 0123456789abcdef"), std::string::npos)
        << lines_[0];
    // The refusal must come before the writable folder is created.
    EXPECT_FALSE(std::filesystem::exists(dir_.str() + "new"));
}

TEST_F(ReplayRefusalTest, ABrokenFileIsRefusedBeforeAnythingRuns) {
    // The digest matches here, which leaves the key at frame 4 after the touch at frame 6 as the
    // only fault.
    EXPECT_EQ(begin(replaced(sampleForContent(), "key 7 b", "key 4 b"), dir_.str() + "new"),
              host::kReplayRefusedExitCode);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("line 15: frame 4 comes after frame 6"), std::string::npos)
        << lines_[0];
}

TEST_F(ReplayRefusalTest, AFolderHoldingAProfileIsRefusedAndLeftAlone) {
    const std::string folder = dir_.str() + "player/";
    std::filesystem::create_directories(folder);
    const std::string profile = "<plist><dict><key>uid</key><string>real</string></dict></plist>";
    {
        std::ofstream out(folder + "user.xml");
        out << profile;
    }
    EXPECT_EQ(begin(sampleForContent(), folder), host::kReplayRefusedExitCode);
    ASSERT_EQ(lines_.size(), 1u);
    EXPECT_NE(lines_[0].find("needs a new or empty --writable folder"), std::string::npos)
        << lines_[0];
    std::ifstream in(folder + "user.xml");
    std::stringstream text;
    text << in.rdbuf();
    // The existing profile must survive unchanged, not merely still exist.
    EXPECT_EQ(text.str(), profile);
}

TEST_F(ReplayRefusalTest, ANewFolderGetsTheRecordedProfile) {
    const std::string folder = dir_.str() + "fresh/";
    // The test does not create the folder; `begin` has to make it and write both files from the
    // recording's header. A file that was not written reads as empty text and fails the
    // comparison.
    EXPECT_EQ(begin(sampleForContent(), folder), std::nullopt);
    std::ifstream in(folder + "user.xml");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "<plist version=\"1.0\">");
    std::ifstream config(folder + "debug_cfg.json");
    std::stringstream configText;
    configText << config.rdbuf();
    EXPECT_EQ(configText.str(), "{\"skip\":1}");
}

}  // namespace
