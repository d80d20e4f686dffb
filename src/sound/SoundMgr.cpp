#include "sound/SoundMgr.h"

#include <algorithm>
#include <optional>

#include "data/Sys.h"
#include "engine/audio/AudioEngine.h"

namespace {

engine::AudioEngine& audio() {
    return engine::AudioEngine::instance();
}

// The play time after which an effect may start again: the first row of the sound lifetimes
// table applies to every effect. Before the tables are read, or with an empty table, nothing
// is lifted early.
std::optional<float> soundLifetime() {
    const Sys* sys = Sys::_instance;
    if (!sys) return std::nullopt;
    const auto& rows = sys->getSoundLifeCycleList();
    if (rows.empty() || !rows.front()) return std::nullopt;
    return rows.front()->time;
}

}  // namespace

bool SoundMgr::bgMusicEnabled = true;
float SoundMgr::bgMusicVolume = 1.0f;
std::string SoundMgr::bgMusicName;
int SoundMgr::bgMusicId = engine::AudioEngine::kInvalidId;
bool SoundMgr::soundEnabled = true;
float SoundMgr::soundVolume = 1.0f;
std::unordered_map<std::string, int> SoundMgr::sounds;
std::vector<int> SoundMgr::soundIds;

void SoundMgr::playBgMusic(const std::string& name) {
    const std::string previous = bgMusicName;
    bgMusicName = name;
    if (!bgMusicEnabled) return;
    if (bgMusicId != engine::AudioEngine::kInvalidId) {
        if (previous == name) return;
        stopBgMusic();
    }
    bgMusicId = audio().play(pathFor(name), true, bgMusicVolume);
}

void SoundMgr::stopBgMusic() {
    if (bgMusicId == engine::AudioEngine::kInvalidId) return;
    audio().stop(bgMusicId);
    bgMusicId = engine::AudioEngine::kInvalidId;
}

void SoundMgr::setBgMusicVolume(float volume) {
    bgMusicVolume = volume;
    if (bgMusicId != engine::AudioEngine::kInvalidId) audio().setVolume(bgMusicId, volume);
}

void SoundMgr::playSound(const std::string& name, bool loop) {
    if (!soundEnabled) return;
    checkSounds();
    const std::string path = pathFor(name);
    if (sounds.count(path)) return;
    const int id = audio().play(path, loop, soundVolume);
    // A file that cannot be played never ends, so it must not hold the guard.
    if (id == engine::AudioEngine::kInvalidId) return;
    soundIds.push_back(id);
    sounds[path] = id;
    audio().setFinishCallback(id, [](int finishedId, const std::string& finishedPath) {
        soundIds.erase(std::remove(soundIds.begin(), soundIds.end(), finishedId), soundIds.end());
        // A newer instance of the same file keeps its guard.
        auto it = sounds.find(finishedPath);
        if (it != sounds.end() && it->second == finishedId) sounds.erase(it);
    });
}

void SoundMgr::checkSounds() {
    const std::optional<float> lifetime = soundLifetime();
    if (!lifetime) return;
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (audio().getCurrentTime(it->second) >= *lifetime)
            it = sounds.erase(it);
        else
            ++it;
    }
}

void SoundMgr::switchMusic(bool on) {
    bgMusicEnabled = on;
    if (on)
        playBgMusic(bgMusicName);
    else
        stopBgMusic();
}

void SoundMgr::switchSound(bool on) {
    soundEnabled = on;
    if (on) return;
    std::vector<int> playing;
    playing.swap(soundIds);
    for (int id : playing) audio().stop(id);
    // The stopped effects no longer play: their guards go with them.
    sounds.clear();
}

void SoundMgr::reset() {
    stopBgMusic();
    for (int id : soundIds) audio().stop(id);
    bgMusicEnabled = true;
    bgMusicVolume = 1.0f;
    bgMusicName.clear();
    soundEnabled = true;
    soundVolume = 1.0f;
    sounds.clear();
    soundIds.clear();
}
