#pragma once
// The nesting depth of a JSON text, found by one flat pass over its bytes (no recursion), so
// that a text too deep for a recursive reader can be refused before it is parsed.

#include <cstddef>
#include <string_view>

namespace engine {

// The deepest texts the readers accept: arrays and objects nested at most this many levels.
constexpr std::size_t kMaxJsonDepth = 256;

// The deepest nesting of arrays and objects in `text`, counting brackets outside strings.
// Stops counting once `limit` is exceeded (returns limit + 1). A text that is not valid JSON
// gives a figure the parser will refuse anyway.
std::size_t jsonNestingDepth(std::string_view text, std::size_t limit = kMaxJsonDepth);

}  // namespace engine
