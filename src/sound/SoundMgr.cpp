/*
 * Plays one looping music track and any number of short effects through the audio engine, keeping
 * all state in statics. An effect passes the on/off switch, then a guard keyed by its base path,
 * then a choice of take, and only a successful start sets the guard. The guard is lifted by the
 * finish callback, by checkSounds once the lifetime has passed, or by switching effects off.
 */
#include "sound/SoundMgr.h"

#include <algorithm>
#include <optional>

#include "data/Sys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"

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
std::unordered_map<std::string, int> SoundMgr::takeCounts;

// Takes are probed upwards from 2 and the search stops at the first gap: with _take3 present but
// no _take2 the count is 1. The result is cached, so files added later are not noticed until
// reset.
int SoundMgr::takesOf(const std::string& name) {
    auto known = takeCounts.find(name);
    if (known != takeCounts.end()) return known->second;
    int takes = 1;
    while (takes < kMaxTakes && !engine::Files::instance().fullPathFor(takePathFor(name, takes + 1)).empty()) ++takes;
    takeCounts.emplace(name, takes);
    return takes;
}

void SoundMgr::playBgMusic(const std::string& name) {
    // The name is recorded even while music is off, which is what lets switchMusic(true) start the
    // track asked for in the meantime.
    const std::string previous = bgMusicName;
    bgMusicName = name;
    if (!bgMusicEnabled) return;
    if (bgMusicId != engine::AudioEngine::kInvalidId) {
        if (previous == name) return;
        stopBgMusic();
    }
    engine::PlayOptions options;
    options.loop = true;
    options.volume = bgMusicVolume;
    options.bus = engine::AudioBus::Music;
    bgMusicId = audio().play(pathFor(name), options);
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
    // Lifetimes were checked just above, so an effect still found here is too recent to start
    // again and the request is dropped.
    if (sounds.count(path)) return;
    engine::PlayOptions options;
    options.loop = loop;
    options.volume = soundVolume;
    options.group = path;
    std::string file = path;
    if (const int takes = takesOf(name); takes > 1) {
        engine::Random& visual = engine::Random::visual();
        file = takePathFor(name, visual.randomInt(1, takes));
        // With draws from 0 to 1, the speed runs from 0.97 to 1.03 and the volume from 0.8 to 1.0
        // of soundVolume, so a varied take is never louder than the setting.
        options.pitch = 1.0f + kPitchSpread * (visual.random01() - 0.5f);
        options.volume = soundVolume * (1.0f - kVolumeSpread * visual.random01());
    }
    const int id = audio().play(file, options);
    // A file that cannot be played never ends, so it must not hold the guard.
    if (id == engine::AudioEngine::kInvalidId) return;
    soundIds.push_back(id);
    sounds[path] = id;
    // The guard is the name's, whichever take played.
    audio().setFinishCallback(id, [path](int finishedId, const std::string&) {
        soundIds.erase(std::remove(soundIds.begin(), soundIds.end(), finishedId), soundIds.end());
        // A newer instance of the same effect keeps its guard.
        auto it = sounds.find(path);
        if (it != sounds.end() && it->second == finishedId) sounds.erase(it);
    });
}

void SoundMgr::checkSounds() {
    const std::optional<float> lifetime = soundLifetime();
    if (!lifetime) return;
    // Only the guard is dropped. The older instance plays on and its id stays in soundIds, so
    // switching effects off can still stop it.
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
    // The ids are moved out first, so a finish callback run by stop would edit the emptied list
    // and not the one being walked.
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
    takeCounts.clear();
}
