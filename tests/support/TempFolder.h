#pragma once
// Fresh folders below the system's temporary folder (TMPDIR or /tmp).

#include <filesystem>
#include <string>

namespace bwtest {

// A new empty folder named `prefix` and six random characters; empty when it cannot be made.
std::filesystem::path makeTempFolder(const std::string& prefix);

}  // namespace bwtest
