#pragma once
// Background music and sound effects by short name: "sound/" + name + ".ogg".
// One music track at a time, not restarted when asked for again; on/off switches; and a
// guard that keeps an effect from starting again while it still counts as playing.

#include <string>
#include <unordered_map>
#include <vector>

class SoundMgr {
public:
    SoundMgr() = delete;

    static void playBgMusic(const std::string& name);
    static void stopBgMusic();
    static void setBgMusicVolume(float volume);
    static void playSound(const std::string& name, bool loop = false);
    // Lifts the guard of every effect that has played for the sound lifetime.
    static void checkSounds();

    // The settings window's switches. Music on starts the track asked for last; effects off
    // stops every effect that is playing.
    static void switchMusic(bool on);
    static void switchSound(bool on);

    static std::string pathFor(const std::string& name) { return "sound/" + name + ".ogg"; }

    static bool bgMusicEnabled;
    static float bgMusicVolume;
    static std::string bgMusicName;
    static int bgMusicId;
    static bool soundEnabled;
    static float soundVolume;
    // Effects counted as playing: file path → audio id.
    static std::unordered_map<std::string, int> sounds;
    // Effects started and not yet reported finished.
    static std::vector<int> soundIds;

    // Back to the state of a fresh start, stopping what plays.
    static void reset();
};
