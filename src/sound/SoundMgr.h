#pragma once
// Background music and sound effects by short name: "sound/" + name + ".ogg".
// One music track at a time, not restarted when asked for again; on/off switches; and a
// guard that keeps an effect from starting again while it still counts as playing.
// An effect shipped with more takes ("sound/" + name + "_take2.ogg", "_take3") plays one of
// them at a slightly varied pitch and volume, drawn from the visual random generator so that
// the game's own draws stay as they are; the guard still goes by the name's path.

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
    // Take 1 is the name's own file.
    static std::string takePathFor(const std::string& name, int take) {
        return take <= 1 ? pathFor(name) : "sound/" + name + "_take" + std::to_string(take) + ".ogg";
    }
    static constexpr int kMaxTakes = 3;
    // The spread of a take's playback speed and volume around 1 (speed) and 1 - spread/2.
    static constexpr float kPitchSpread = 0.06f;
    static constexpr float kVolumeSpread = 0.2f;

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
    // Effect name → number of takes, filled on first use.
    static std::unordered_map<std::string, int> takeCounts;

    // The number of takes shipped for an effect (1 when only the name's file), found once.
    static int takesOf(const std::string& name);

    // Back to the state of a fresh start, stopping what plays.
    static void reset();
};
