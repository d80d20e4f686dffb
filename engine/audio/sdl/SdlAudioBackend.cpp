/*
 * Plays sounds through SDL_mixer, decoding each file once and keeping its chunk until the backend
 * is destroyed. Starting a sound finds its chunk, picks a channel and records the id both for the
 * game thread and for the mixer's callback. When a channel finishes, the callback queues the
 * channel and id under a mutex, and takeEnded later turns that record into a free channel and a
 * reported id. A sound that ends by itself therefore holds its channel until takeEnded is called.
 */
#include "engine/audio/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

// The mixer's callback receives only a channel number, so it finds the backend through this
// pointer. It is atomic because the callback may run on another thread.
std::atomic<SdlAudioBackend*> SdlAudioBackend::active_{nullptr};

namespace {
constexpr int kInitialChannels = 32;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(bool acceptDummyDriver) {
    // One mixer per process.
    if (active_.load()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: SDL audio unavailable: %s", SDL_GetError());
        return nullptr;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!acceptDummyDriver && driver && (SDL_strcmp(driver, "dummy") == 0 || SDL_strcmp(driver, "disk") == 0)) {
        log("audio: SDL offers only its %s driver", driver);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // A missing decoder is only logged; opening goes on.
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) log("audio: no Ogg Vorbis decoder: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
    Uint16 format = 0;
    // The device may not have taken the requested format, so durations are computed from what the
    // mixer reports.
    Mix_QuerySpec(&backend->frequency_, &format, &backend->outputChannels_);
    backend->bytesPerSample_ = SDL_AUDIO_BITSIZE(format) / 8;
    backend->channelCount_ = Mix_AllocateChannels(kInitialChannels);
    // Both tables get their full 256 entries now, so adding mixer channels later never moves
    // memory the callback may be reading.
    backend->channelSound_.assign(kMaxChannels, -1);
    backend->channelOwner_ = std::make_unique<std::atomic<int>[]>(kMaxChannels);
    for (int i = 0; i < kMaxChannels; ++i) backend->channelOwner_[i] = -1;
    // Set before the callback is installed, so the callback finds a backend from its first call.
    active_ = backend.get();
    Mix_ChannelFinished(&SdlAudioBackend::onChannelFinished);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Playback stops before anything is released, because a playing channel still reads its chunk.
    // The chunks are then freed before the mixer that loaded them is closed.
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    active_ = nullptr;
    for (auto& [path, loaded] : chunks_) Mix_FreeChunk(loaded.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioBackend::onChannelFinished(int channel) {
    // Runs with the mixer locked: record only, never call the mixer from here.
    SdlAudioBackend* self = active_.load();
    if (!self || channel < 0 || channel >= kMaxChannels) return;
    int id = self->channelOwner_[channel].load();
    if (id < 0) return;
    std::lock_guard<std::mutex> lock(self->endedMutex_);
    self->ended_.emplace_back(channel, id);
}

Mix_Chunk* SdlAudioBackend::chunkFor(const std::string& fullPath, double& durationSeconds) {
    auto it = chunks_.find(fullPath);
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            log("audio: cannot decode %s: %s", Files::instance().nameForLog(fullPath).c_str(),
                Mix_GetError());
            return nullptr;
        }
        // At 44100 Hz, 2 channels and 2 bytes per sample this is 176400 bytes a second, so a chunk
        // of 441000 bytes lasts 2.5 seconds.
        double bytesPerSecond = double(frequency_) * outputChannels_ * bytesPerSample_;
        it = chunks_.emplace(fullPath, Loaded{chunk, bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0}).first;
    }
    durationSeconds = it->second.duration;
    return it->second.chunk;
}

int SdlAudioBackend::freeChannel() {
    for (int c = 0; c < channelCount_; ++c) {
        if (channelSound_[c] < 0) return c;
    }
    if (channelCount_ >= kMaxChannels) return -1;
    int first = channelCount_;
    // Doubles the pool from 32 up to the cap of 256. With 32 busy channels the next sound gets
    // channel 32, the first new one, unless the mixer added none.
    channelCount_ = Mix_AllocateChannels(std::min(kMaxChannels, channelCount_ * 2));
    return first < channelCount_ ? first : -1;
}

bool SdlAudioBackend::start(int id, const std::string& fullPath, bool loop, float volume,
                            double& durationSeconds) {
    Mix_Chunk* chunk = chunkFor(fullPath, durationSeconds);
    if (!chunk) return false;
    int channel = freeChannel();
    if (channel < 0) {
        log("audio: every channel is busy, not playing %s",
            Files::instance().nameForLog(fullPath).c_str());
        return false;
    }
    // Must precede the play call: a very short sound could finish before that call returns, and
    // the callback would then find no id to record.
    channelOwner_[channel] = id;
    Mix_Volume(channel, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
    // A loop count of -1 repeats until halted; 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        channelOwner_[channel] = -1;
        log("audio: cannot play %s: %s", Files::instance().nameForLog(fullPath).c_str(),
            Mix_GetError());
        return false;
    }
    channelSound_[channel] = id;
    soundChannel_[id] = channel;
    return true;
}

void SdlAudioBackend::stop(int id) {
    auto it = soundChannel_.find(id);
    if (it == soundChannel_.end()) return;
    int channel = it->second;
    soundChannel_.erase(it);
    // The halt also fires the callback, which queues this id. Its map entry is already gone, so
    // takeEnded drops the record and a stopped sound is not reported as ended.
    Mix_HaltChannel(channel);
    channelSound_[channel] = -1;
}

void SdlAudioBackend::setVolume(int id, float volume) {
    auto it = soundChannel_.find(id);
    if (it != soundChannel_.end()) Mix_Volume(it->second, static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::pauseAll() { Mix_Pause(-1); }

void SdlAudioBackend::resumeAll() { Mix_Resume(-1); }

void SdlAudioBackend::takeEnded(std::vector<int>& ids) {
    std::vector<std::pair<int, int>> ended;
    {
        std::lock_guard<std::mutex> lock(endedMutex_);
        // Swapping keeps the lock short, so the callback is hardly ever held up.
        ended.swap(ended_);
    }
    for (auto [channel, id] : ended) {
        // Both id and channel must match. If sound 7 was stopped on channel 3 and sound 8 now
        // plays there, the old record (3, 7) is dropped and channel 3 stays with sound 8.
        auto it = soundChannel_.find(id);
        // A stopped sound has already given its channel up.
        if (it == soundChannel_.end() || it->second != channel) continue;
        soundChannel_.erase(it);
        channelSound_[channel] = -1;
        ids.push_back(id);
    }
}

}  // namespace engine
