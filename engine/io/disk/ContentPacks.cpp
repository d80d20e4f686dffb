#include "engine/io/ContentPacks.h"

// The desktop's content folder is complete before the program starts.

namespace engine {

void ContentPacks::fetchRest() {}

bool ContentPacks::allArrived() {
    return true;
}

float ContentPacks::fractionArrived() {
    return 1.0f;
}

}  // namespace engine
