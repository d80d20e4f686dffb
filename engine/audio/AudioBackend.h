#pragma once
// What the audio engine asks of an output: start, stop and adjust sounds it names by id.
// The engine keeps the ids, clocks and callbacks; a backend only makes (or fakes) sound.
// Every call comes from the audio engine, under its lock.

#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual const char* getName() const = 0;
    // Starts the file (loading it on its first use); false when it cannot be played.
    // `durationSeconds` receives the length of one pass.
    virtual bool start(int id, const std::string& fullPath, bool loop, float volume,
                       double& durationSeconds) = 0;
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    // True when the output itself tells when a sound has played out (takeEnded); otherwise
    // the engine ends a sound when its clock reaches the sound's length.
    virtual bool reportsEnds() const = 0;
    // Ids that played out since the last call.
    virtual void takeEnded(std::vector<int>& ids) = 0;
};

}  // namespace engine
