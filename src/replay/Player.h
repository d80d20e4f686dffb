#pragma once
// Plays a recording back: before each frame it hands over the input recorded before that frame
// and the HTTP replies recorded for it, gives the frame's recorded step, and, through the
// pilot's replay hook, the input the pilot made during the frame; all other input (a real
// window's, the pilot's own decisions) is dropped and no request is sent. After each frame it
// takes the same checkpoints as the recorder and, when verifying, compares them with the file:
// a different hash, or a checkpoint at a frame where the file has none (or the reverse), is a
// desync.

#include <cstdint>
#include <memory>
#include <string>

#include "replay/Recording.h"

namespace replay {

class Player {
  public:
    Player(Recording recording, bool verify);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const Recording& recording() const;
    uint64_t lastFrame() const;
    // Hands over what arrived before `frame`; returns the frame's step.
    double beforeFrame(uint64_t frame);
    // False once a checkpoint failed (see desync()).
    bool afterFrame(uint64_t frame);
    // At the end of the run (also when it ended early): false when checkpoints are left over.
    bool finish(uint64_t framesRun);
    // "desync at frame N: expected X, got Y"; empty while in step.
    const std::string& desync() const;
    std::size_t checkpointsMatched() const;

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace replay
