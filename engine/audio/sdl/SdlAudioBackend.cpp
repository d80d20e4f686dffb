/*
 * Plays decoded clips through one mixer that is driven by either of two callers. On the device's
 * clock, onMix() renders on SDL's audio thread and queues captured samples, which advance() later
 * writes to disk. On the stepped clock no hook is installed, and advance() both renders and
 * writes. Everything the audio thread touches is guarded by mixMutex_, while the clip cache and
 * the capture file are used without it and must stay off that thread.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstring>

#include "engine/audio/OggVorbisInfo.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace {

// One mixer per process.
std::atomic<bool> mixerOpen{false};

// SDL's "disk" driver writes to a file instead of a device, so it counts as a dummy too. A null
// name does not.
bool isDummy(const char* driver) {
    return driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "disk") == 0);
}

}  // namespace

SdlAudioBackend::SdlAudioBackend(bool stepped, int rate) : stepped_(stepped), mixer_(rate) {}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(bool acceptDummyDriver) {
    return openMixer(false, acceptDummyDriver);
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openStepped() { return openMixer(true, true); }

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::openMixer(bool stepped, bool acceptDummyDriver) {
    // The exchange claims the mixer atomically, so a second open returns null until a failed open
    // or the destructor clears the flag.
    if (mixerOpen.exchange(true)) return nullptr;
    // `quitAudio` is true only once SDL_InitSubSystem has succeeded, which keeps the subsystem's
    // init and quit calls paired.
    auto fail = [](bool quitAudio) -> std::unique_ptr<SdlAudioBackend> {
        if (quitAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio unavailable: %s", SDL_GetError());
        return fail(false);
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    // A stepped mix makes no sound of its own: the dummy driver keeps real devices free.
    if (stepped && !isDummy(driver) && SDL_AudioInit("dummy") != 0) {
        log("audio: SDL's dummy driver unavailable: %s", SDL_GetError());
        return fail(true);
    }
    if (!stepped && !acceptDummyDriver && isDummy(driver)) {
        log("audio: SDL offers only its %s driver", driver);
        return fail(true);
    }
    // A missing decoder is only logged; the output still opens.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log("audio: no Ogg Vorbis decoder: %s", Mix_GetError());
    // 16-bit stereo as the mixer writes it; only the rate may differ on a device.
    if (Mix_OpenAudioDevice(kRate, AUDIO_S16SYS, 2, 1024, nullptr, stepped ? 0 : SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        return fail(true);
    }
    // The device may have chosen another rate, such as 48000, and the mixer must render at the
    // rate really in use.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(stepped, rate));
    // The hook keeps a raw pointer. Moving the unique_ptr to the caller leaves the object where it
    // is, so the pointer holds until the destructor removes the hook.
    if (!stepped) Mix_HookMusic(&SdlAudioBackend::onMix, backend.get());
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: the capture is completed while the mixer still exists, then the hook is
    // removed so that SDL's thread no longer calls into this object, and the process-wide flag is
    // cleared last.
    stopCapture();
    Mix_HookMusic(nullptr, nullptr);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

void SdlAudioBackend::onMix(void* self, uint8_t* stream, int length) {
    auto* backend = static_cast<SdlAudioBackend*>(self);
    auto* out = reinterpret_cast<int16_t*>(stream);
    // `length` is in bytes: 4096 bytes are 1024 stereo frames, or 2048 samples for the capture
    // queue.
    const std::size_t frames = std::size_t(length) / (2 * sizeof(int16_t));
    std::lock_guard<std::mutex> lock(backend->mixMutex_);
    backend->mixer_.render(out, frames);
    if (backend->capturing_) backend->captured_.insert(backend->captured_.end(), out, out + 2 * frames);
}

// The returned pointer stays valid as the cache grows, because unordered_map does not move its
// elements and nothing here erases them. A failed decode is not remembered, so the next call tries
// the file again.
const SdlAudioBackend::Loaded* SdlAudioBackend::clipFor(const std::string& fullPath) {
    auto it = clips_.find(fullPath);
    if (it != clips_.end()) return &it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        log("audio: cannot decode %s: %s", Files::instance().nameForLog(fullPath).c_str(), Mix_GetError());
        return nullptr;
    }
    auto clip = std::make_shared<PcmClip>();
    // Rounds down to whole stereo frames: 10 bytes are 5 samples, of which 4 are kept.
    clip->samples.resize(chunk->alen / sizeof(int16_t) / 2 * 2);
    std::memcpy(clip->samples.data(), chunk->abuf, clip->samples.size() * sizeof(int16_t));
    Mix_FreeChunk(chunk);
    const int rate = mixer_.sampleRate();
    // The loop start is kept in the file's samples; the decoded clip runs at the output's rate.
    OggVorbisInfo info;
    // Sample 22050 of a 44100 Hz file becomes 24000 at a 48000 Hz output.
    if (readOggVorbisInfo(fullPath, info) && info.loopStartSample > 0 && info.sampleRate > 0)
        clip->loopStart = std::size_t(info.loopStartSample * rate / info.sampleRate);
    if (clip->loopStart >= clip->frames()) clip->loopStart = 0;
    Loaded loaded;
    loaded.timing.duration = double(clip->frames()) / rate;
    loaded.timing.loopStart = double(clip->loopStart) / rate;
    loaded.clip = std::move(clip);
    return &clips_.emplace(fullPath, std::move(loaded)).first->second;
}

bool SdlAudioBackend::start(int id, const std::string& fullPath, const PlayOptions& options, ClipTiming& timing) {
    // Decoding happens before the lock is taken, so loading a new file does not hold up the audio
    // thread.
    const Loaded* loaded = clipFor(fullPath);
    if (!loaded) return false;
    timing = loaded->timing;
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.start(id, loaded->clip, options);
    return true;
}

void SdlAudioBackend::stop(int id) {
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.stop(id);
}

void SdlAudioBackend::setVolume(int id, float volume) {
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.setVolume(id, volume);
}

void SdlAudioBackend::pauseAll() {
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.setPaused(true);
}

void SdlAudioBackend::resumeAll() {
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.setPaused(false);
}

void SdlAudioBackend::setBusGain(AudioBus bus, float gain) {
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.setBusGain(bus, gain);
}

void SdlAudioBackend::takeEnded(std::vector<int>& ids) {
    // Stepped, the engine's clock ends the sounds (advance drops the mixer's record).
    if (stepped_) return;
    std::lock_guard<std::mutex> lock(mixMutex_);
    mixer_.takeEnded(ids);
}

void SdlAudioBackend::advance(double dt) {
    if (!stepped_) {
        flushCaptured();
        return;
    }
    // Written as a negation so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0)) return;
    // Steps of 1/64 s at 44100 Hz are 689.0625 frames each: fifteen steps render 689 and the
    // sixteenth 690, 11025 in total. The small addend keeps a total that lands just under a whole
    // frame from losing it.
    steppedSeconds_ += dt;
    // Whole frames due by now: rounding each step would drift; the running total does not.
    const auto due = uint64_t(std::floor(steppedSeconds_ * mixer_.sampleRate() + 1e-6));
    if (due <= steppedFrames_) return;
    const std::size_t frames = std::size_t(due - steppedFrames_);
    steppedFrames_ = due;
    block_.resize(2 * frames);
    {
        std::lock_guard<std::mutex> lock(mixMutex_);
        mixer_.render(block_.data(), frames);
        std::vector<int> ended;
        mixer_.takeEnded(ended);
    }
    // Does nothing when no capture is open.
    capture_.write(block_.data(), frames);
}

void SdlAudioBackend::flushCaptured() {
    std::vector<int16_t> pending;
    {
        std::lock_guard<std::mutex> lock(mixMutex_);
        // Swapping keeps the lock short; the file is written after it is released.
        pending.swap(captured_);
    }
    capture_.write(pending.data(), pending.size() / 2);
}

bool SdlAudioBackend::startCapture(const std::string& path) {
    stopCapture();
    if (!capture_.open(path, mixer_.sampleRate())) return false;
    std::lock_guard<std::mutex> lock(mixMutex_);
    capturing_ = true;
    return true;
}

bool SdlAudioBackend::stopCapture() {
    if (!capture_.isOpen()) return true;
    {
        std::lock_guard<std::mutex> lock(mixMutex_);
        // Clearing the flag first means nothing more is queued, so the flush takes the last
        // samples and none are left over for the next capture.
        capturing_ = false;
    }
    flushCaptured();
    return capture_.finish();
}

}  // namespace engine
