#pragma once
// The level map's pictures: the card frames of both difficulties, the next level's frame, the
// star box closed and open with its light and glow, the time-limited gift and the frame that
// tells what a box holds.

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Every map picture with the content path it is written to.
std::vector<std::pair<std::string, Canvas>> mapPictures();

}  // namespace artgen
