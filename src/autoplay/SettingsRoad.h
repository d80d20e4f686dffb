#pragma once
// The pilot's road through the settings once the tutorial is finished: on the hub it opens
// the settings, turns the music off and on, opens the about window and closes it, opens the
// settings again and quits through the quit window (the host then ends the run).

#include "autoplay/Pilot.h"

namespace autoplay {

class SettingsRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

  private:
    enum class Stage {
        OpenSettings,
        MusicOff,
        MusicOn,
        About,
        CloseAbout,
        OpenAgain,
        QuitOut,
        Quit,
        Done
    };
    // Taps `name` of the window (or screen) once it has been looked at for `delay` seconds.
    bool tapAfter(Pilot& pilot, float dt, float delay, engine::Node* node, Stage next);

    Stage stage_ = Stage::OpenSettings;
    float waited_ = 0;
};

}  // namespace autoplay
