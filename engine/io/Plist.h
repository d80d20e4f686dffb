#pragma once
// XML property lists: dict, array, key, string, integer, real, true, false.
// A missing or malformed file reads as empty with one log line, never a crash.

#include <string>

#include "engine/base/Value.h"

namespace engine {

namespace plist {

// Parses text. On failure returns false and leaves `out` null.
bool parse(const std::string& text, Value& out, std::string* error = nullptr);
// How a file name is found: through the root and the search paths, or at exactly that path
// (files of the writable folder).
enum class Lookup { SearchPaths, ExactPath };
// Root dictionary of a file; empty when missing, malformed or not a dictionary.
ValueMap readMap(const std::string& name, Lookup lookup = Lookup::SearchPaths);
// Root array of a file; empty when missing, malformed or not an array.
ValueList readList(const std::string& name, Lookup lookup = Lookup::SearchPaths);
// Serialises a value (map, list or scalar root) as an XML property list.
std::string serialize(const Value& root);
// Writes a dictionary durably (see Files::writeDurably). Reports success.
bool writeMap(const ValueMap& map, const std::string& path);

}  // namespace plist

}  // namespace engine
