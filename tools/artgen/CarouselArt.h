#pragma once
// The pictures of the hero carousel and the currency bar (CarouselArt.cpp).

#include <string>
#include <utility>
#include <vector>

#include "Canvas.h"

namespace artgen {

// Every picture of the group with the content path it is written to.
std::vector<std::pair<std::string, Canvas>> carouselPictures();

}  // namespace artgen
