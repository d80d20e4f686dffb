#pragma once
// What the audio engine asks of an output: start, stop and adjust sounds it names by id.
// The engine keeps the ids, clocks and callbacks; a backend only makes (or fakes) sound.
// Every call comes from the audio engine, under its lock.

#include <string>
#include <vector>

#include "engine/audio/PlayOptions.h"

namespace engine {

// One pass of a file: its length and, for music with an intro, where a loop goes back to.
struct ClipTiming {
    double duration = 0;
    double loopStart = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;
    // Starts the file (loading it on its first use); false when it cannot be played.
    // `timing` receives one pass at normal speed.
    virtual bool start(int id, const std::string& fullPath, const PlayOptions& options, ClipTiming& timing) = 0;
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // True when the output itself tells when a sound has played out (takeEnded); otherwise
    // the engine ends a sound when its clock reaches the sound's length.
    virtual bool reportsEnds() const = 0;
    // Ids that played out since the last call.
    virtual void takeEnded(std::vector<int>& ids) = 0;

    // The gain of a bus in the final mix; an output that makes no sound ignores it.
    virtual void setBusGain(AudioBus, float) {}
    // Called once a frame with the frame's step: an output without a clock of its own mixes
    // that much sound here.
    virtual void advance(double) {}
    // Records the final mix into a WAV file until stopCapture; false (logged) when this
    // output makes no sound or the file cannot be written.
    virtual bool startCapture(const std::string&) { return false; }
    // False when the recording could not be completed.
    virtual bool stopCapture() { return true; }
};

}  // namespace engine
