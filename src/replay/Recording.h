#pragma once
// A recording of one run: everything from outside that reached the game, with the frame before
// (or during) which it arrived, the run's starting conditions, and the state checkpoints a
// replay is verified against. Read from and written to the text format of RecordingFormat.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/InputEvent.h"

namespace replay {

// One input event. Frames count from 1: "before frame F" is between frames F-1 and F; "in
// frame F" is during frame F, at the point where the pilot made it.
struct RecordedInput {
    uint64_t frame = 0;
    bool inFrame = false;
    engine::InputEvent event;
};

// An HTTP reply to the `request`-th request sent (from 1), delivered at the start of `frame`.
struct RecordedReply {
    uint64_t frame = 0;
    uint64_t request = 0;
    long status = 0;
    bool succeeded = false;
    std::string errorText;
    std::string body;
};

// The frame step from `frame` on (until the next step record).
struct RecordedStep {
    uint64_t frame = 0;
    double seconds = 0;
};

// Background work named `what` taken up during `frame`; the n-th record of a name is its
// n-th take-up.
struct RecordedTakeUp {
    uint64_t frame = 0;
    std::string what;
};

// The state after `frame`: at every scene change and every 60 frames of a battle.
struct Checkpoint {
    uint64_t frame = 0;
    int scene = 0;
    uint64_t hash = 0;
    bool operator==(const Checkpoint&) const = default;
};

struct Recording {
    int formatVersion = 0;
    std::string programVersion;
    std::string contentDigest;
    uint32_t seed = 0;
    int64_t clockStartMillis = 0;
    int utcOffsetSeconds = 0;
    // Options that change the game.
    bool autoplay = false;
    std::string battle;                      // --battle's LEVEL[:hard], empty when not given
    bool campaign = false;                   // --campaign
    std::string accountServer;               // empty when not given
    std::optional<std::string> debugConfig;  // debug_cfg.json's text, with --debug-cfg
    // The save file as loaded (uid and ukey replaced), none for a new profile.
    std::optional<std::string> profile;

    std::vector<RecordedStep> steps;
    std::vector<RecordedInput> inputs;
    std::vector<RecordedReply> replies;
    std::vector<RecordedTakeUp> takeUps;
    std::vector<Checkpoint> checkpoints;
    uint64_t lastFrame = 0;
};

}  // namespace replay
