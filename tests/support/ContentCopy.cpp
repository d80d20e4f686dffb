/*
 * Lays out a content folder whose data directory is real and whose remaining entries are links,
 * and parses single tables straight from the built content.
 */
#include "support/ContentCopy.h"

#include <filesystem>
#include <fstream>

#include "engine/io/Plist.h"

namespace bwtest {

namespace fs = std::filesystem;

std::string contentWithTables(const std::string& folder, const std::map<std::string, std::string>& tables) {
    const fs::path built(BW_CONTENT_DIR);
    fs::create_directories(fs::path(folder) / "data");
    for (const auto& entry : fs::directory_iterator(built)) {
        // A link here would clash with the data directory made above, which must be real so that
        // new tables don't land in the built content.
        if (entry.path().filename() == "data") continue;
        fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
    }
    for (const auto& entry : fs::directory_iterator(built / "data")) {
        // Writing through a link would overwrite the built table, so a replaced name gets none.
        if (tables.count(entry.path().filename().string())) continue;
        fs::create_symlink(entry.path(), fs::path(folder) / "data" / entry.path().filename());
    }
    for (const auto& [name, text] : tables) std::ofstream(fs::path(folder) / "data" / name, std::ios::binary) << text;
    return folder;
}

engine::ValueList builtTable(const std::string& name) {
    return engine::plist::readList((fs::path(BW_CONTENT_DIR) / "data" / name).string(),
                                   engine::plist::Lookup::ExactPath);
}

}  // namespace bwtest
