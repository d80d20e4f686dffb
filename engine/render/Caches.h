#pragma once
// One call that empties the shared caches of everything nothing else uses any more.
// Caches that hold textures (layouts, fonts) register a purger so that their entries go
// first and the textures they held can go after them.

#include <functional>

namespace engine {

// Runs the registered purgers in registration order, then drops unused sprite frames, then
// unused textures.
void purgeUnusedCaches();

// Returns an id for unregisterCachePurger.
int registerCachePurger(std::function<void()> purger);
void unregisterCachePurger(int id);

}  // namespace engine
