#pragma once
// The desktop program's command line.
//   blazewing [--headless] [--frames N] [--screenshot-dir DIR] [--screenshot-every N]
//             [--writable DIR] [--content DIR] [--engine-demo] [--actor-demo] [--seed N]
//             [--autoplay] [--log FILE] [--debug-cfg] [--account-server URL] [--clock SECONDS]
//             [--record FILE] [--replay FILE [--verify]] [--step SECONDS] [--battle LEVEL[:hard]]
//             [--audio-capture FILE] [--campaign] [--help]
// Values may follow as the next argument or after '=' (--frames=120).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace host {

struct Options {
    bool headless = false;
    int64_t frames = 0;  // 0: run until the window closes or the game ends
    std::string screenshotDir;  // empty: no screenshots
    int64_t screenshotEvery = 60;
    // Records the run's mixed sound as a 16-bit stereo WAV; empty: no recording.
    std::string audioCaptureFile;
    std::string writableDir;  // empty: the default folder
    std::string contentDir;   // empty: the built-in default
    bool engineDemo = false;
    bool actorDemo = false;  // the battle actors in show mode, before the battle exists
    // The shared generator's seed; without one it comes from the clock.
    std::optional<uint32_t> seed;
    bool autoplay = false;      // play the game's waits by itself
    std::string logFile;        // empty: no copy of the log
    bool debugConfig = false;   // apply debug_cfg.json from the writable folder at launch
    std::string accountServer;  // empty: the build's setting (by default none)
    // Headless only: the wall clock starts at this Unix time (seconds) and advances with the
    // frame steps; dates are taken in UTC.
    std::optional<int64_t> clock;
    // Writes a recording of the run (see replay/RecordingFormat.h).
    std::string recordFile;
    // Plays a recording back instead of taking input; --verify checks its checkpoints.
    std::string replayFile;
    bool verify = false;
    // Headless only: the fixed frame step in seconds (default 1/60).
    std::optional<double> step;
    // Straight into a level's loading screen and battle; ends once the outcome is taken up.
    int battleLevel = 0;  // 0: no battle asked for
    bool battleHard = false;
    // The pilot plays on from the profile, battle after battle (see autoplay/Campaign.h).
    bool campaign = false;
};

// Exit codes of a replay: the file refused (or the folder not empty), and a desync.
constexpr int kReplayRefusedExitCode = 2;
constexpr int kDesyncExitCode = 3;

// A headless run without --frames ends by itself: with --autoplay when the autoplay's road
// ends or after kAutoplayFrameCap frames, without it after kHeadlessFrameCap frames.
constexpr int64_t kHeadlessFrameCap = 36000;
constexpr int64_t kAutoplayFrameCap = 300000;
// A campaign plays dozens of battles with the screens between them.
constexpr int64_t kCampaignFrameCap = 4000000;
// The most frames a headless run with these options lasts.
int64_t headlessFrameLimit(const Options& options);

struct ParsedOptions {
    enum class Status { Run, Help, Error };
    Status status = Status::Run;
    Options options;
    std::string message;  // what was wrong, for Status::Error
};

ParsedOptions parseOptions(int argc, const char* const* argv);

// The checks --clock, --step and --battle make, shared with what a recording brings.
// --clock: whole seconds from 1970 up to the end of year 9999.
constexpr int64_t kLastClockSecond = 253402300799;
bool isClockInRange(int64_t seconds);
// --step: above 0 and at most a quarter of a second.
constexpr double kLongestStep = 0.25;
bool isStepInRange(double seconds);
// --battle: LEVEL (above 0) or LEVEL:hard.
bool parseBattle(std::string_view text, int& level, bool& hard);
std::string usage(const std::string& program);

// Exit code for a command line the program refuses.
constexpr int kUsageExitCode = 2;

}  // namespace host
