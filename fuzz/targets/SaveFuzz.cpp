// The save loader with recovery. The input holds up to three files, "user.xml", then
// "user.xml.tmp", then "user.xml.bak", separated by lines "@@@@"; a file past the last
// separator is absent. Whatever they hold, the load ends with a profile, and the save that
// follows leaves a "user.xml" that reads back as a profile.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"
#include "fuzz/targets/World.h"
#include "player/UserData.h"

namespace bwfuzz {

namespace {

std::vector<std::string> splitSaveInput(const std::string& input) {
    static const std::string kSeparator = "\n@@@@\n";
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (parts.size() < 2) {
        const std::size_t at = input.find(kSeparator, from);
        if (at == std::string::npos) break;
        parts.push_back(input.substr(from, at - from));
        from = at + kSeparator.size();
    }
    parts.push_back(input.substr(from));
    return parts;
}

void write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

int saveLoader(const uint8_t* data, std::size_t size) {
    static const std::string folder = scratchFolder("save");
    const std::vector<std::string> parts =
        splitSaveInput(std::string(reinterpret_cast<const char*>(data), size));
    QuietLog quiet;
    scene();
    useTables();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const char* const suffixes[] = {"", ".tmp", ".bak"};
    for (std::size_t i = 0; i < parts.size(); ++i)
        write(folder + "user.xml" + suffixes[i], parts[i]);

    UserData::destroyInstance();
    engine::Files::instance().setWritablePath(folder);
    UserData* profile = UserData::getInstance();
    if (profile->getVersion() < 1) std::abort();
    UserData::destroyInstance();
    engine::Value saved;
    if (!engine::plist::parse(read(folder + "user.xml"), saved) || !saved.isMap() ||
        saved.get("version").asInt() < 1)
        std::abort();
    return 0;
}

}  // namespace bwfuzz
