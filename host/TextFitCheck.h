#pragma once
// "blazewing --check-text-fit [--content DIR]": plays the pilot's roads headless (a fresh
// profile to the quit window, then the veteran fixture's road) and, at every screen and every
// window opened (the tutorial's hand too), once it has settled, checks every visible label
// and button title (engine/ui/TextFit.h). One line per fault:
//   text fit: SURFACE PATH outside its box|outside its parent TEXT BOX
//   text fit: SURFACE PATH overlaps OTHERPATH TEXT OTHER
// then "text fit: N screens and windows, F faults". Exit 0 without faults, 1 with any (or when
// a road could not be played), 2 for a bad command line.

#include <optional>

namespace host {

// The exit status when the command line asks for the check; nothing otherwise.
std::optional<int> runTextFitOption(int argc, const char* const* argv);

}  // namespace host
