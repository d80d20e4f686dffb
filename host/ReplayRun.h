#pragma once
// The recording and replaying side of a run (--record, --replay, --verify).
//
// Recording: the run's starting conditions (seed, clock start, the options that change the
// game, the content digest, the profile as loaded with its identity replaced) are written
// first; the wall clock is stepped with the frames, in a window too; then the recorder takes
// down the input, replies, steps and checkpoints.
//
// Replaying: the file is read and checked first (another format or content: refused, exit 2;
// another program version: logged); the recorded options replace the command line's; the
// recorded profile is written into the writable folder, which must be new or empty, so a
// replay never touches a player's real profile; the run stops at the recorded last frame, or
// at the first desync when verifying (exit 3).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/Options.h"
#include "hostapi/Replay.h"

namespace replay {
class Player;
class Recorder;
}  // namespace replay

namespace host {

class ReplayRun {
  public:
    explicit ReplayRun(const Options& given);
    ~ReplayRun();
    ReplayRun(const ReplayRun&) = delete;
    ReplayRun& operator=(const ReplayRun&) = delete;

    // The exit code when the replay file was refused.
    std::optional<int> refusal() const { return refusal_; }
    // The options the run goes by: the recorded ones when replaying.
    const Options& options() const { return options_; }
    // Where the stepped wall clock starts (ms), when the run steps it.
    std::optional<int64_t> clockStartMillis() const { return clockStart_; }
    std::optional<uint32_t> recordedSeed() const;
    bool replaying() const { return player_ != nullptr || !options_.replayFile.empty(); }
    bool recording() const { return recorder_ != nullptr; }

    // Before the game starts, with the folders set: fills the replay's folder, or reads the
    // profile for the recording; starts the player or the recorder. The exit code on failure.
    std::optional<int> begin(const std::string& contentDir, const std::string& writableDir,
                             uint32_t seed);

    // Around each frame (counting from 1). beforeFrame returns the step to run the frame with.
    double beforeFrame(uint64_t frame, double step);
    // False when the run should stop: the replay's last frame reached, or a desync.
    bool afterFrame(uint64_t frame);
    // After the last frame: prints the verification's result; returns the run's exit code.
    int finish(uint64_t framesRun, int exitCode);

  private:
    Options options_;
    std::optional<int> refusal_;
    std::optional<int64_t> clockStart_;
    replay::Recording recording_;
    std::unique_ptr<replay::Player> player_;
    std::unique_ptr<replay::Recorder> recorder_;
};

}  // namespace host
