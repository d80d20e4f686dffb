#pragma once
// What the fuzz targets share across inputs: one headless runtime with a running scene, small
// data tables, and scratch folders on a memory file system.

#include <string>

namespace engine {
class Scene;
}

namespace bwfuzz {

// The runtime (dummy video and audio) with a scene that runs; made on the first call.
engine::Scene* scene();
// Ends the shared runtime and forgets its scene (the battle target runs runtimes of its own);
// the next scene() makes them anew.
void endWorld();
// Runs `frames` frames of 1/60 s.
void runFrames(int frames);
// Small hero, level, skill and artifact tables in Sys (made once).
void useTables();
// An empty folder of this process for `name`, ending in "/": below $BW_FUZZ_SCRATCH when set,
// else under /dev/shm when there is one. Removed when the process ends normally.
std::string scratchFolder(const std::string& name);

}  // namespace bwfuzz
