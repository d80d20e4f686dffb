#pragma once
// Decides after each frame whether it is a checkpoint (a scene change, or every 60th frame
// while a battle runs) and takes the state hash for it. The recorder and the replay use the
// same watch, so both take checkpoints at the same frames of the same run.

#include <cstdint>
#include <optional>

#include "replay/Recording.h"

namespace replay {

class CheckpointWatch {
  public:
    static constexpr uint64_t kBattleInterval = 60;

    // The checkpoint after `frame` (counting from 1), if it is one.
    std::optional<Checkpoint> afterFrame(uint64_t frame);

  private:
    const void* scene_ = nullptr;
    int screen_ = -1;
    std::size_t depth_ = 0;
};

}  // namespace replay
