/*
 * Carries a recording through a run, either writing one while the game plays or playing one back
 * and checking it. The constructor settles the options and the clock start, begin() then compares
 * the content, prepares the folder's files and makes a player or a recorder, and never both.
 * beforeFrame() and afterFrame() wrap each frame and hand it to whichever of the two exists, or
 * let it pass when there is neither. finish() closes that object and settles the exit code. A
 * refusal is kept in refusal_ by the constructor but returned directly by begin().
 */
#include "host/ReplayRun.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "hostapi/Replay.h"

namespace host {

namespace {

constexpr const char* kProgramVersion = BW_PROGRAM_VERSION;
constexpr const char* kProfileFile = "user.xml";
constexpr const char* kDebugConfigFile = "debug_cfg.json";

// Reads in binary so the text keeps its exact bytes. When the file cannot be opened, `out` is left
// as it was, which begin() relies on for a missing debug config.
bool readWhole(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeWhole(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out);
}

// Seconds the local zone is ahead of UTC now.
int utcOffsetNow() {
    // Example: two hours ahead of UTC, the local fields read 02:00 when UTC is 00:00; timegm takes
    // them as UTC, so the difference is 7200. A zone behind UTC gives a negative result.
    const std::time_t now = static_cast<std::time_t>(engine::wallClockMillis() / 1000);
    std::tm local{};
    if (!localtime_r(&now, &local)) return 0;
    return static_cast<int>(timegm(&local) - now);
}

// A recording's texts may hold any byte: NUL and control bytes are shown as %XX, as the file
// writes them, so a logged line is neither cut short nor split.
std::string printable(const std::string& text) {
    std::string out;
    // The loop variable is unsigned so that bytes from 0x80 up, as in UTF-8 text, compare as large
    // values and pass unchanged. A newline comes out as %0A.
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
            continue;
        }
        // Room for the percent sign, two hex digits and the closing NUL.
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", c);
        out += code;
    }
    return out;
}

// A refused or failed replay says why in one line.
void tell(const std::string& line) {
    engine::log("%s", printable(line).c_str());
}

// What a recording sets in place of --clock, --step and --battle passes their checks; the
// first that does not is named.
std::string badRunSetting(const replay::Recording& r, int& level, bool& hard) {
    // The sign is tested on its own because the division rounds toward zero: -500 ms would become
    // 0 s and pass the range check.
    if (r.clockStartMillis < 0 || !isClockInRange(r.clockStartMillis / 1000))
        return "clock " + std::to_string(r.clockStartMillis) + " is outside 1970 to 9999";
    for (const replay::RecordedStep& step : r.steps) {
        if (!isStepInRange(step.seconds))
            return "the step from frame " + std::to_string(step.frame) + " is not above 0 and at most 0.25 s";
    }
    // Clears the level and mode that came from the command line, so a recording without a battle
    // replays without one.
    level = 0;
    hard = false;
    if (!r.battle.empty() && !parseBattle(r.battle, level, hard))
        return "battle '" + r.battle + "' is not LEVEL or LEVEL:hard";
    return {};
}

}  // namespace

// Starts from a copy of the given options, so replayFile, verify and the folders stay as the user
// set them. Each refusal returns early with refusal_ set, before the recorded values below are
// taken over.
ReplayRun::ReplayRun(const Options& given) : options_(given) {
    if (!given.replayFile.empty()) {
        std::string text;
        if (!readWhole(given.replayFile, text)) {
            tell("blazewing: cannot read the recording " + given.replayFile);
            refusal_ = kReplayRefusedExitCode;
            return;
        }
        replay::ReadResult read = replay::readRecording(text);
        if (!read.ok) {
            tell("blazewing: refused recording " + given.replayFile + ": " + read.error);
            refusal_ = kReplayRefusedExitCode;
            return;
        }
        recording_ = std::move(read.recording);
        // Besides checking, this call fills battleLevel and battleHard from the recording, which
        // is why they are not among the assignments below.
        if (std::string bad = badRunSetting(recording_, options_.battleLevel, options_.battleHard); !bad.empty()) {
            tell("blazewing: refused recording " + given.replayFile + ": " + bad);
            refusal_ = kReplayRefusedExitCode;
            return;
        }
        options_.autoplay = recording_.autoplay;
        options_.accountServer = recording_.accountServer;
        options_.debugConfig = recording_.debugConfig.has_value();
        options_.seed = recording_.seed;
        options_.frames = static_cast<int64_t>(recording_.lastFrame);
        // A replay takes each frame's step from the player in beforeFrame(), so a fixed --step
        // must not remain.
        options_.step.reset();
        options_.campaign = recording_.campaign;
        clockStart_ = recording_.clockStartMillis;
        return;
    }
    // A recording run needs a known clock start, so without --clock it takes the present time. A
    // plain run steps its clock only when --clock is given. The option is in seconds and
    // clockStart_ in milliseconds: 1000 becomes 1000000.
    if (!given.recordFile.empty())
        clockStart_ = given.clock ? *given.clock * 1000 : engine::wallClockMillis();
    else if (given.clock)
        clockStart_ = *given.clock * 1000;
}

ReplayRun::~ReplayRun() = default;

std::optional<uint32_t> ReplayRun::recordedSeed() const {
    if (options_.replayFile.empty()) return std::nullopt;
    return recording_.seed;
}

std::optional<int> ReplayRun::begin(const std::string& contentDir, const std::string& writableDir,
                                    uint32_t seed) {
    namespace fs = std::filesystem;
    const std::string digest = replay::contentDigest(contentDir);
    if (!options_.replayFile.empty()) {
        if (recording_.contentDigest != digest) {
            tell("blazewing: refused recording " + options_.replayFile +
                 ": made with other content (digest " + recording_.contentDigest +
                 ", this content " + digest + ")");
            return kReplayRefusedExitCode;
        }
        if (recording_.programVersion != kProgramVersion)
            engine::log("replay: recorded with version %s, replaying with %s",
                        printable(recording_.programVersion).c_str(), kProgramVersion);
        std::error_code ec;
        // A folder that does not exist yet passes and is created below. The check comes before
        // anything is written, so existing saves are left untouched.
        if (fs::exists(writableDir, ec) && !fs::is_empty(writableDir, ec)) {
            tell("blazewing: a replay needs a new or empty --writable folder; " + writableDir +
                 " is not empty");
            return kReplayRefusedExitCode;
        }
        fs::create_directories(writableDir, ec);
        // Joining with an empty name makes the path end in one separator, so "/tmp/run" becomes
        // "/tmp/run/" and file names can be appended.
        const std::string folder = (fs::path(writableDir) / "").string();
        // A recording without a profile writes none, and the game starts without one. An empty
        // debug config means the option was on but no text was read, so no file is made for it
        // either.
        if ((recording_.profile && !writeWhole(folder + kProfileFile, *recording_.profile)) ||
            (recording_.debugConfig && !recording_.debugConfig->empty() &&
             !writeWhole(folder + kDebugConfigFile, *recording_.debugConfig))) {
            tell("blazewing: cannot write the replay's profile into " + writableDir);
            return 1;
        }
        // The recording moves into the player here; what the run still needs from it was copied
        // into options_ and clockStart_ by the constructor.
        player_ = std::make_unique<replay::Player>(std::move(recording_), options_.verify);
        return std::nullopt;
    }
    if (options_.recordFile.empty()) return std::nullopt;
    replay::Recording header;
    header.formatVersion = 1;
    header.programVersion = kProgramVersion;
    header.contentDigest = digest;
    header.seed = seed;
    header.clockStartMillis = clockStart_.value_or(0);
    header.utcOffsetSeconds = utcOffsetNow();
    header.autoplay = options_.autoplay;
    // Level 0 means no battle and leaves the text empty. Level 12 in hard mode is stored as
    // "12:hard", the form parseBattle() reads on replay.
    if (options_.battleLevel > 0)
        header.battle = std::to_string(options_.battleLevel) + (options_.battleHard ? ":hard" : "");
    header.campaign = options_.campaign;
    header.accountServer = options_.accountServer;
    const std::string folder = (fs::path(writableDir) / "").string();
    if (options_.debugConfig) {
        std::string text;
        readWhole(folder + kDebugConfigFile, text);
        // Set even when the text is empty, since having a value is what turns the option on again
        // in a replay.
        header.debugConfig = text;
    }
    if (std::string text; readWhole(folder + kProfileFile, text))
        header.profile = replay::withPlaceholderIdentity(text);
    recorder_ = std::make_unique<replay::Recorder>(options_.recordFile, header);
    if (!recorder_->isOpen()) {
        tell("blazewing: cannot write the recording " + options_.recordFile);
        // Dropped so that recording() reports false and the frame calls and finish() do not use a
        // recorder with no file.
        recorder_.reset();
        return 1;
    }
    return std::nullopt;
}

double ReplayRun::beforeFrame(uint64_t frame, double step) {
    if (player_) return player_->beforeFrame(frame);
    if (recorder_) recorder_->beforeFrame(frame, step);
    return step;
}

bool ReplayRun::afterFrame(uint64_t frame) {
    if (recorder_) recorder_->afterFrame(frame);
    if (!player_) return true;
    // The player's check runs first, so the last frame is compared too. With a last frame of 600,
    // frame 599 returns true and 600 returns false.
    return player_->afterFrame(frame) && frame < player_->lastFrame();
}

int ReplayRun::finish(uint64_t framesRun, int exitCode) {
    if (recorder_) {
        recorder_->finish(framesRun);
        recorder_.reset();
        return exitCode;
    }
    if (!player_) return exitCode;
    const bool inStep = player_->finish(framesRun);
    // The count and the desync text are copied out before the player is destroyed. A desync
    // replaces the run's exit code, while a replay in step keeps the one passed in.
    const std::size_t checkpoints = player_->checkpointsMatched();
    const std::string desync = player_->desync();
    player_.reset();
    if (!options_.verify) return exitCode;
    if (!inStep) {
        std::printf("%s\n", desync.c_str());
        std::fflush(stdout);
        return kDesyncExitCode;
    }
    std::printf("replay ok: %zu checkpoints\n", checkpoints);
    std::fflush(stdout);
    return exitCode;
}

}  // namespace host
