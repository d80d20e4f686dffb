#pragma once
// The music: the hub, battle and boss themes (an intro, then sections that vary melody,
// harmony, bass and drums, looping back to the end of the intro) and the short loops of the
// defeat and revive windows.

#include <string>

#include "Synth.h"

namespace soundgen {

struct Track {
    Buffer buffer{0.f};
    float quality = 0;  // oggenc's quality for this track
};

// False when `name` is not a piece of music.
bool music(const std::string& name, Track& out);

}  // namespace soundgen
