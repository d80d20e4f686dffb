#pragma once
// "blazewing --check-content [DIR]": checks a content folder (default: the content built with
// the program) instead of running the game. Problems go to standard output, one per line.

#include <optional>

namespace host {

// The exit status when the command line asks for the check; nothing otherwise.
std::optional<int> runContentCheckOption(int argc, const char* const* argv);

}  // namespace host
