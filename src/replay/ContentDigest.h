#pragma once
// A digest of the content that decides play: the data tables, the layouts and the preload
// lists (every .csb, .xml, .json, .plist and .txt file below the content folder, by relative
// path and bytes). Pictures and encoded sounds are left out: their bytes differ between
// encoders without changing the game.

#include <string>

namespace replay {

// 16 hex digits; the digest of nothing when the folder cannot be read.
std::string contentDigest(const std::string& contentDir);

}  // namespace replay
