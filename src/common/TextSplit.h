#pragma once
// Splitting a text at every occurrence of a separator.

#include <string>
#include <vector>

// Pieces between separators, empty ones included: "a||b" at "|" gives a, "", b; "a|" gives a
// and ""; "" gives one empty piece. An empty separator gives the whole text as one piece.
std::vector<std::string> split(std::string text, std::string separator);
