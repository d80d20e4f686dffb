#pragma once
// The seam between the desktop program and the game: the one function through which the
// program gets the game's application delegate. The program calls it once, before the first
// frame, runs applicationDidFinishLaunching on what it returns, and destroys the delegate when
// it exits. Null would mean there is no game to run: the program then shows an empty scene.

#include <memory>

#include "engine/app/Application.h"

namespace host {

std::unique_ptr<engine::Application> createGameApplication();

}  // namespace host
