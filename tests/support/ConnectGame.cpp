// Linked into every test and benchmark program: the game's folders are connected before any
// test runs, as the desktop program connects them at start-up.
#include "hostapi/Connect.h"

namespace {

[[maybe_unused]] const bool connected = [] {
    hostapi::connectGame();
    return true;
}();

}  // namespace
