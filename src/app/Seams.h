#pragma once
// The calls that go down the folder order the other way: each lower folder owns a seam (an
// interface, a factory or a hook) and this registers the game's side of all of them. Every
// program calls it before the game runs (the AppDelegate does); calling it again changes
// nothing.

namespace app {

void connectSeams();

}  // namespace app
