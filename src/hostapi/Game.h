#pragma once
// The game as a program starts and stops it: the application, the player's profile around a
// run, and whether the unattended player's road has ended.

#include <memory>

#include "engine/app/Application.h"

namespace hostapi {

// The game's application, with every folder connected (connectGame).
std::unique_ptr<engine::Application> createApplication();

// Reads the player's profile now (the loading screen otherwise does it later).
void openProfile();
// Saves the profile and lets it go; a registration reply still on the way is dropped.
void closeProfile();

// Whether the unattended player (--autoplay) has reached the end of its road.
bool roadEnded();

// Asks the unattended player to play a campaign (--campaign); set before the game starts.
void setCampaign(bool on);
// Whether the campaign reached its end (every level won, or its battle limit).
bool campaignDone();

}  // namespace hostapi
