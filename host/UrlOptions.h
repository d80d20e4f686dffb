#pragma once
// The page's address as the desktop program's command line: "?autoplay=1&seed=N&clock=S&
// frames=N" reads as --autoplay --seed N --clock S --frames N. A clock makes the run step at
// a fixed 1/60 s per frame, as a headless desktop run does, so the same address repeats the
// desktop's run with the same options.

#include <string>
#include <vector>

#include "host/Options.h"

namespace host {

// The command-line words of a query string (with or without its leading "?"). A parameter
// the page does not know (the desktop's folders and log file among them) becomes a word the
// parser refuses.
std::vector<std::string> argumentsFromQuery(const std::string& query);
ParsedOptions parseUrlOptions(const std::string& query);

}  // namespace host
