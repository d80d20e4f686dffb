/*
 * Connects the game's folders first, then hands the launch a callback that starts the battle
 * pilot.
 */
#include "hostapi/Connect.h"

#include "app/AppDelegate.h"
#include "app/Seams.h"
#include "autoplay/Pilot.h"

namespace hostapi {

void connectGame() {
    app::connectSeams();
    AppDelegate::setUnattendedStart([] { autoplay::Pilot::start(); });
}

}  // namespace hostapi
