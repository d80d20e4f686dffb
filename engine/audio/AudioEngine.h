#pragma once
// The audio engine: plays Ogg Vorbis files by id, music and effects alike, on a sound
// card (SDL2_mixer), on a stepped mixer that a headless run can record, or on a silent
// output.
//
// Sounds are mixed on two buses (music, effects) with a gain each and a soft limiter on the
// final mix. A burst of one sound is thinned out: at most kMaxStartsPerWindow starts of one
// file (or group) within kStartWindowSeconds of the clock; later ones are dropped.
//
// Every sound has a clock that the runtime advances once a frame (update, with the frame's
// dt); it stands still while everything is paused. The clock gives the play position and,
// on the silent output, decides when a sound ends; a sound card reports its own ends.
// When a sound ends (it played out, or was stopped) its finish callback runs once, on the
// game thread, through the runtime's game-thread queue at the start of a later frame.
//
// Files are loaded when first played and kept; paths resolve through engine::Files.
// The engine is safe to call from any thread, but finish callbacks and update() belong to
// the game thread.

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/PlayOptions.h"

namespace engine {

class AudioBackend;

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;
    // The position of an id the engine does not know (never started, or long gone).
    static constexpr double kTimeUnknown = -1.0;

    using FinishCallback = std::function<void(int id, const std::string& path)>;

    enum class Output {
        // The sound card; falls back to Silent when none can be opened, and when SDL offers
        // only its dummy driver (it swallows sound in real time, so ends would not follow
        // the game clock of a headless run).
        Device,
        // The mixer on whichever driver SDL picks, the dummy one included; falls back to
        // Silent when it cannot be opened.
        Mixer,
        // No sound card: the mix of each frame's step is made in update(), in step with the
        // game clock, so it can be recorded (startCapture) and repeats exactly. Falls back
        // to Silent when SDL_mixer cannot be opened at all.
        Stepped,
        Silent,
    };

    static constexpr int kMaxStartsPerWindow = 3;
    static constexpr double kStartWindowSeconds = 0.05;

    static AudioEngine& instance();

    // Stops every sound (without callbacks) and switches to the output. Until the first
    // open() the engine runs on the silent output; the desktop program opens the device.
    void open(Output output);
    // Stops every sound (without callbacks) and releases the output; the next play opens
    // the silent output.
    void close();
    bool isSilent() const;
    // "sdl", "stepped" or "silent".
    std::string getOutputName() const;

    // Starts `path` (looping or once) at `volume` in [0, 1]; kInvalidId when the file is
    // missing or cannot be played.
    int play(const std::string& path, bool loop = false, float volume = 1.0f);
    // The same with a bus, a speed and a group for the start limit.
    int play(const std::string& path, const PlayOptions& options);
    // Ends the sound; its finish callback still runs. Unknown ids are ignored.
    void stop(int id);
    void pauseAll();
    void resumeAll();
    bool isPaused() const;

    void setVolume(int id, float volume);
    // The volume of a playing sound, or 0.
    float getVolume(int id) const;
    // Seconds into the sound (within the current pass for a looping one). A sound that has
    // ended keeps reporting where it ended (its length when it played out) for a while;
    // an unknown id reports kTimeUnknown.
    double getCurrentTime(int id) const;
    // The length of one pass, or kTimeUnknown when the id is not playing.
    double getDuration(int id) const;
    bool isPlaying(int id) const;
    std::size_t getPlayingCount() const;

    // Replaces the id's finish callback; ignored for ids that are not playing.
    void setFinishCallback(int id, FinishCallback callback);

    // The gain of a bus in the final mix, in [0, 1] (defaults: AudioMixer's); kept across
    // open() and close().
    void setBusGain(AudioBus bus, float gain);
    float getBusGain(AudioBus bus) const;

    // Records the final mix as a 16-bit stereo WAV file, on the sound card or the stepped
    // output; false (logged) on the silent output or when the file cannot be created.
    bool startCapture(const std::string& path);
    // Completes the file; false when writing it failed. close() stops a capture too.
    bool stopCapture();
    bool isCapturing() const;

    // Advances the clocks of the sounds by `dt` seconds (not while paused) and ends the ones
    // that have played out. The runtime calls it once per frame.
    void update(double dt);

private:
    struct Sound {
        std::string path;
        bool loop = false;
        float volume = 1.0f;
        double duration = 0;
        double loopStart = 0;
        double elapsed = 0;
        FinishCallback onFinish;
    };
    struct Ended {
        int id;
        std::string path;
        FinishCallback onFinish;
    };

    AudioEngine();
    ~AudioEngine();
    void ensureOutputLocked();
    void releaseOutputLocked();
    double positionOf(const Sound& sound) const;
    // Moves the sound out of the playing set, remembering where it ended.
    Ended endLocked(std::map<int, Sound>::iterator it, double finalPosition);
    static void deliver(std::vector<Ended>& ended);
    // False when the group has started its most sounds within the window.
    bool admitsStartLocked(const std::string& group);

    mutable std::mutex mutex_;
    std::unique_ptr<AudioBackend> backend_;
    std::map<int, Sound> sounds_;
    std::deque<std::pair<int, double>> endedPositions_;
    int nextId_ = 0;
    bool paused_ = false;
    bool capturing_ = false;
    float musicGain_;
    float effectsGain_;
    // The clock of the start limit (update's steps, not while paused) and recent starts.
    double clock_ = 0;
    std::map<std::string, std::deque<double>> recentStarts_;
};

}  // namespace engine
