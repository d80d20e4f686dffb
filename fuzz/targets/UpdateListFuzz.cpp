// The data update list: only data file names are taken, each once.

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "data/SysLoader.h"
#include "data/SysUpdate.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"

namespace bwfuzz {

int updateList(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuietLog quiet;
    // The lists are static and outlive a call, so resets at both ends keep inputs apart.
    SysUpdate::reset();
    const bool taken = SysUpdate::takeUpdateList(text);
    const auto& names = SysUpdate::updateList;
    // A refused input must leave no names behind and a line count of exactly 1.
    if (!taken && (!names.empty() || quiet.lines() != 1)) std::abort();
    // The set drops duplicates, so a smaller size exposes a repeated name.
    std::set<std::string> unique(names.begin(), names.end());
    if (unique.size() != names.size()) std::abort();
    if (!std::all_of(names.begin(), names.end(), sysdata::isDataFileName)) std::abort();
    SysUpdate::reset();
    return 0;
}

}  // namespace bwfuzz
