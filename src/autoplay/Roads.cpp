#include "autoplay/Roads.h"

namespace autoplay {

std::vector<std::unique_ptr<Road>> makeRoads() {
    std::vector<std::unique_ptr<Road>> roads;
    // Each screen's road is added here, one line each.
    return roads;
}

}  // namespace autoplay
