#pragma once
// Connects every folder of the game to the ones above it (app::connectSeams) and lets the
// launch start the unattended player. A program calls it once before the game runs; again
// changes nothing.

namespace hostapi {

void connectGame();

}  // namespace hostapi
