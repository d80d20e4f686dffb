#pragma once
// Writes a recording while a run goes on: the header at once, then every input event that
// reaches the game (the platform's and the pilot's), each HTTP reply, each frame step that
// differs from the one before, and the checkpoints, line by line as they happen.
//
// The frame loop tells it where frames begin and end; an input between frames counts as
// arriving before the next frame, one during a frame as made in that frame (by the pilot).
// While it lives it is the input observer and the HTTP send hook; it removes both when it goes.

#include <cstdint>
#include <memory>
#include <string>

#include "replay/Recording.h"

namespace replay {

class Recorder {
  public:
    // Opens `path` and writes `header`'s header lines; see isOpen().
    Recorder(const std::string& path, const Recording& header);
    // Writes the end line (with the last frame finished) if finish() was not called.
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    bool isOpen() const;
    void beforeFrame(uint64_t frame, double step);
    void afterFrame(uint64_t frame);
    void finish(uint64_t lastFrame);

    struct State;

  private:
    std::shared_ptr<State> state_;
};

}  // namespace replay
