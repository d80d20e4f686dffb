/*
 * Keeps the books for every playing sound (clock, volume, finish callback) while a replaceable
 * backend makes the sound. The public methods take mutex_ before touching this shared state, and
 * the methods ending in Locked expect it to be held already. A sound enters the playing set once
 * the backend has accepted it in play, and leaves it through stop or update. Both gather what
 * ended under the lock and pass it to deliver after unlocking, which posts the callbacks to the
 * game thread's queue. Switching or closing the output drops all sounds without that last step.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/audio/silent/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/ThreadQueue.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

// How many ended sounds keep answering position queries.
constexpr std::size_t kEndedPositionsKept = 256;
// Frame steps summed in floating point may fall a hair short of a length they add up to.
constexpr double kEndTolerance = 1e-9;

// NaN needs its own test because std::clamp compares false both ways and would hand it back
// unchanged.
float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }
// The mixer's range of speeds.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

AudioEngine::AudioEngine()
    : musicGain_(AudioMixer::kDefaultMusicGain), effectsGain_(AudioMixer::kDefaultEffectsGain) {}
// Defined here, where AudioBackend is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
AudioEngine::~AudioEngine() = default;

void AudioEngine::open(Output output) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The old output is let go before the new one is opened, so the two never exist side by side.
    releaseOutputLocked();
    if (output == Output::Stepped) {
        backend_ = SdlAudioBackend::openStepped();
        if (!backend_) log("audio: no mixer, playing silently");
    } else if (output != Output::Silent) {
        backend_ = SdlAudioBackend::open(/*acceptDummyDriver=*/output == Output::Mixer);
        if (!backend_) log("audio: no sound device, playing silently");
    }
    // Reached both when Silent was asked for and when opening another output failed, so backend_
    // is set from here on.
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
    // A new backend has not been told the gains, which live in the engine so that they outlast any
    // one output.
    backend_->setBusGain(AudioBus::Music, musicGain_);
    backend_->setBusGain(AudioBus::Effects, effectsGain_);
}

void AudioEngine::close() {
    std::lock_guard<std::mutex> lock(mutex_);
    releaseOutputLocked();
}

// Sounds are dropped without endLocked, so no callback runs and no end position is kept. nextId_
// and clock_ are left alone, so the next sound does not start over with ids handed out before the
// switch.
void AudioEngine::releaseOutputLocked() {
    if (backend_) {
        for (auto& [id, sound] : sounds_) backend_->stop(id);
        if (capturing_) backend_->stopCapture();
    }
    capturing_ = false;
    sounds_.clear();
    endedPositions_.clear();
    recentStarts_.clear();
    backend_.reset();
    paused_ = false;
}

void AudioEngine::ensureOutputLocked() {
    if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

bool AudioEngine::isSilent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Judged by whether the backend reports ends itself, not by its name; having no backend yet
    // counts as silent.
    return !backend_ || !backend_->reportsEnds();
}

std::string AudioEngine::getOutputName() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return backend_ ? backend_->getName() : "silent";
}

int AudioEngine::play(const std::string& path, bool loop, float volume) {
    PlayOptions options;
    options.loop = loop;
    options.volume = volume;
    return play(path, options);
}

// A sliding window over the group's start times, oldest in front. With starts at 0, 0 and 0.02 s,
// a fourth at 0.04 s is refused; at 0.05 s the two oldest drop out and there is room again. The
// clock stands still during a pause and within a frame, so starts made then all count against the
// same window. Asking creates the group's entry; update removes it if it stays empty.
bool AudioEngine::admitsStartLocked(const std::string& group) {
    std::deque<double>& starts = recentStarts_[group];
    while (!starts.empty() && clock_ - starts.front() >= kStartWindowSeconds - kEndTolerance) starts.pop_front();
    return starts.size() < std::size_t(kMaxStartsPerWindow);
}

int AudioEngine::play(const std::string& path, const PlayOptions& given) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOutputLocked();
    std::string fullPath = Files::instance().fullPathFor(path);
    if (fullPath.empty()) {
        log("audio: file not found: %s", path.c_str());
        return kInvalidId;
    }
    PlayOptions options = given;
    options.volume = clampVolume(options.volume);
    options.pitch = std::isfinite(options.pitch) ? std::clamp(options.pitch, kMinPitch, kMaxPitch) : 1.0f;
    // Without a group the limit goes by the path as the caller wrote it, not by the resolved one.
    const std::string& group = options.group.empty() ? path : options.group;
    if (!admitsStartLocked(group)) return kInvalidId;
    Sound sound;
    sound.path = path;
    sound.loop = options.loop;
    sound.volume = options.volume;
    int id = nextId_;
    ClipTiming timing;
    if (!backend_->start(id, fullPath, options, timing)) return kInvalidId;
    // Recorded only after the backend accepted the sound, so a file that cannot be played uses up
    // none of the group's starts.
    recentStarts_[group].push_back(clock_);
    // The backend times a pass at normal speed, while the clock counts real seconds: a 3 s clip at
    // pitch 1.5 lasts 2 s. The clamp above keeps the divisor at 0.25 or more.
    sound.duration = timing.duration / options.pitch;
    sound.loopStart = timing.loopStart / options.pitch;
    // Starts again at 0 instead of overflowing, so an id is never negative and cannot equal
    // kInvalidId.
    nextId_ = nextId_ == std::numeric_limits<int>::max() ? 0 : nextId_ + 1;
    // A sound started while everything is paused waits for resumeAll like the others.
    if (paused_) backend_->pauseAll();
    sounds_.emplace(id, std::move(sound));
    return id;
}

void AudioEngine::stop(int id) {
    std::vector<Ended> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = sounds_.find(id);
        if (it == sounds_.end()) return;
        backend_->stop(id);
        // The position is worked out before endLocked erases the sound, so getCurrentTime can go
        // on reporting where it was cut off.
        ended.push_back(endLocked(it, positionOf(it->second)));
    }
    // Called after the lock's scope has closed, so the runtime and its queue are not entered with
    // mutex_ held.
    deliver(ended);
}

void AudioEngine::pauseAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = true;
    if (backend_) backend_->pauseAll();
}

void AudioEngine::resumeAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    paused_ = false;
    if (backend_) backend_->resumeAll();
}

bool AudioEngine::isPaused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return paused_;
}

void AudioEngine::setVolume(int id, float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sounds_.find(id);
    if (it == sounds_.end()) return;
    it->second.volume = clampVolume(volume);
    backend_->setVolume(id, it->second.volume);
}

float AudioEngine::getVolume(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sounds_.find(id);
    return it == sounds_.end() ? 0.0f : it->second.volume;
}

// Turns the running clock into a place within the clip. For a loop of 10 s with its loop start at
// 4 s, 23 s elapsed is 13 s past the first pass; 13 modulo the 6 s span is 1, which gives 5 s. A
// sound without a length reports its bare clock.
double AudioEngine::positionOf(const Sound& sound) const {
    if (sound.duration <= 0) return sound.elapsed;
    if (sound.loop) {
        // After the first pass a loop runs from its loop start (past an intro) to the end.
        if (sound.elapsed < sound.duration) return sound.elapsed;
        const double span = sound.duration - sound.loopStart;
        // A loop start at or beyond the end leaves no span, and fmod by zero would yield NaN.
        return span > 0 ? sound.loopStart + std::fmod(sound.elapsed - sound.duration, span) : 0.0;
    }
    // The clock can run past the length before the backend reports the end.
    return std::min(sound.elapsed, sound.duration);
}

double AudioEngine::getCurrentTime(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sounds_.find(id);
    if (it != sounds_.end()) return positionOf(it->second);
    // Searched from the newest entry, so an id used again after wrapping gives its latest end.
    for (auto e = endedPositions_.rbegin(); e != endedPositions_.rend(); ++e) {
        if (e->first == id) return e->second;
    }
    return kTimeUnknown;
}

double AudioEngine::getDuration(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sounds_.find(id);
    return it == sounds_.end() ? kTimeUnknown : it->second.duration;
}

bool AudioEngine::isPlaying(int id) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sounds_.count(id) != 0;
}

std::size_t AudioEngine::getPlayingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sounds_.size();
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sounds_.find(id);
    if (it != sounds_.end()) it->second.onFinish = std::move(callback);
}

// Needs mutex_ held and a valid iterator, which is dead afterwards, so a loop must step on first.
// It does not touch the backend; stop silences the sound there itself.
AudioEngine::Ended AudioEngine::endLocked(std::map<int, Sound>::iterator it, double finalPosition) {
    Ended ended{it->first, std::move(it->second.path), std::move(it->second.onFinish)};
    endedPositions_.emplace_back(it->first, finalPosition);
    if (endedPositions_.size() > kEndedPositionsKept) endedPositions_.pop_front();
    sounds_.erase(it);
    return ended;
}

void AudioEngine::setBusGain(AudioBus bus, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    gain = clampVolume(gain);
    (bus == AudioBus::Music ? musicGain_ : effectsGain_) = gain;
    if (backend_) backend_->setBusGain(bus, gain);
}

float AudioEngine::getBusGain(AudioBus bus) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return bus == AudioBus::Music ? musicGain_ : effectsGain_;
}

bool AudioEngine::startCapture(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    ensureOutputLocked();
    // Only one recording runs at a time: a new one completes the one before it.
    if (capturing_) backend_->stopCapture();
    capturing_ = backend_->startCapture(path);
    if (!capturing_ && std::strcmp(backend_->getName(), "silent") == 0)
        log("audio: the silent output has nothing to capture into %s", path.c_str());
    return capturing_;
}

bool AudioEngine::stopCapture() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!capturing_ || !backend_) return true;
    // Cleared before the backend answers, so a recording that fails to complete still counts as
    // over.
    capturing_ = false;
    return backend_->stopCapture();
}

bool AudioEngine::isCapturing() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return capturing_;
}

void AudioEngine::update(double dt) {
    std::vector<Ended> ended;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!backend_) return;
        if (!paused_ && dt > 0) {
            for (auto& [id, sound] : sounds_) sound.elapsed += dt;
            clock_ += dt;
            // Groups whose last start has left the window are forgotten.
            for (auto it = recentStarts_.begin(); it != recentStarts_.end();) {
                // The last entry is the newest start, so once it is too old the whole group is.
                if (it->second.empty() || clock_ - it->second.back() >= kStartWindowSeconds)
                    it = recentStarts_.erase(it);
                else
                    ++it;
            }
        }
        // A stepped output mixes the frame's sound, paused or not (silence while paused).
        backend_->advance(dt > 0 ? dt : 0);
        if (backend_->reportsEnds()) {
            std::vector<int> ids;
            backend_->takeEnded(ids);
            for (int id : ids) {
                auto it = sounds_.find(id);
                // An id that stop has already removed is skipped, so its callback is not delivered
                // twice.
                if (it != sounds_.end()) ended.push_back(endLocked(it, it->second.duration));
            }
        } else if (!paused_) {
            for (auto it = sounds_.begin(); it != sounds_.end();) {
                auto next = std::next(it);
                const Sound& s = it->second;
                // Ten steps of 0.1 add up to 0.9999999999999999, and the tolerance still ends a 1
                // s sound on the tenth. A sound of zero length ends at the next unpaused update.
                if (!s.loop && s.elapsed + kEndTolerance >= s.duration) {
                    double length = s.duration;
                    ended.push_back(endLocked(it, length));
                }
                it = next;
            }
        }
    }
    deliver(ended);
}

// Callbacks are posted, not called here, so they run without mutex_ and may themselves call play
// or stop; the mutex is not recursive, and calling them under it would deadlock.
void AudioEngine::deliver(std::vector<Ended>& ended) {
    if (ended.empty()) return;
    // Sounds stopped while the program shuts down have no frame left to be told in.
    Runtime* runtime = Runtime::peekInstance();
    if (!runtime) return;
    ThreadQueue& queue = runtime->getGameThreadQueue();
    for (Ended& e : ended) {
        if (!e.onFinish) continue;
        // The sound has already left the map, so the job takes its path and callback along by
        // move.
        queue.post([id = e.id, path = std::move(e.path), callback = std::move(e.onFinish)] {
            callback(id, path);
        });
    }
}

}  // namespace engine
