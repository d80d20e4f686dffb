#pragma once
// A content folder like the built one with some data tables replaced: every other file and
// folder is a link into the built content, so a copy costs a few links.
//
//   bwtest::contentWithTables(dir + "/content", {{"sys_heros.xml", text}});

#include <map>
#include <string>

#include "engine/base/Value.h"

namespace bwtest {

// Makes `folder` (its data/ holding `tables`, name to file text) and returns it.
std::string contentWithTables(const std::string& folder, const std::map<std::string, std::string>& tables);

// The built content's table `name` as records.
engine::ValueList builtTable(const std::string& name);

}  // namespace bwtest
