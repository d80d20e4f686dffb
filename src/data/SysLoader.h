#pragma once
// Reading data files: where a file comes from, the 35 file names in load order, and the
// attribute conversions shared by every table.

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Value.h"

// The record array of a data file, read from the path SysUpdate::checkUpdate gives.
// A file that is missing or cannot be parsed is an empty table.
engine::ValueList loadSysFile(const std::string& fileName);

namespace sysdata {

// The data files in the order Sys reads them.
const std::vector<std::string>& dataFileNames();
bool isDataFileName(const std::string& name);

// One record dictionary with the table conversions: a missing key reads as 0, 0.0, false
// or empty text.
class Row {
public:
    explicit Row(const engine::Value& record) : map_(record.asMap()) {}
    int integer(const char* key) const { return map_.count(key) ? map_.at(key).asInt() : 0; }
    float real(const char* key) const { return map_.count(key) ? map_.at(key).asFloat() : 0.0f; }
    bool flag(const char* key) const { return map_.count(key) && map_.at(key).asBool(); }
    std::string text(const char* key) const {
        return map_.count(key) ? map_.at(key).asString() : std::string();
    }
    std::vector<int> integerList(const char* key) const;
    bool has(const char* key) const { return map_.count(key) != 0; }

private:
    const engine::ValueMap& map_;
};

// A JSON array of integers ("[3,5]"); anything else is an empty list. Elements that are
// not whole numbers truncate (reals) or read as 0.
std::vector<int> parseIntegerList(const std::string& text);
// "a:1||b:2" gives (a, 1), (b, 2): empty items are skipped, an item without ":" has an
// empty second text.
std::vector<std::pair<std::string, std::string>> parseMaterialPairs(const std::string& text);
// "12:5|1:3000" gives (12, 5), (1, 3000): items with fewer than two parts are skipped.
std::vector<std::pair<int, int>> parseAwardPairs(const std::string& text);

}  // namespace sysdata
