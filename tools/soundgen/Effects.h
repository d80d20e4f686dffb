#pragma once
// The interface and battle effects. `take` (0, 1, 2) gives the takes of the frequent effects:
// the same gesture at a slightly different pitch, noise and envelope, so repeated hits do not
// sound machine-made.

#include <string>

#include "Synth.h"

namespace soundgen {

// False when `name` has no recipe.
bool effect(const std::string& name, int take, Buffer& out);
// The victory cue: a short fanfare that ends on its chord.
Buffer victoryCue();

}  // namespace soundgen
