#pragma once
// How one sound is started: looping, volume, playback speed and the bus it is mixed on.

#include <string>

namespace engine {

// Each bus has its own gain in the final mix, so music sits under the effects.
enum class AudioBus { Music, Effects };

struct PlayOptions {
    bool loop = false;
    float volume = 1.0f;  // [0, 1]
    // Playback speed: 1 plays as recorded; 1.03 is a little higher and shorter.
    float pitch = 1.0f;
    AudioBus bus = AudioBus::Effects;
    // Sounds of one group count together against the start limit (several takes of one
    // effect); empty: the file's own path.
    std::string group;
};

}  // namespace engine
