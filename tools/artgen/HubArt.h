#pragma once
// The main hub's pictures: the function buttons, the enter and gift buttons, the glow behind the
// joy-gift button and the top gift icons with their titles.

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"
#include "Text.h"

namespace artgen {

// Every hub picture with the content path it is written to.
std::vector<std::pair<std::string, Canvas>> hubPictures(TextRenderer& text);

}  // namespace artgen
