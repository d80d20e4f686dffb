/*
 * Turns the game's data files into lists of records and unpacks text fields that hold several
 * values. loadSysFile asks SysUpdate for the path, works out from its prefix how the property list
 * is looked up, and returns the records. The fixed name table serves as the load order and as the
 * set of names SysUpdate accepts from an update list. The parsing functions build a fresh result
 * from their text and share no state with the loader.
 */
#include "data/SysLoader.h"

#include <algorithm>

#include "common/Json.h"
#include "common/TextSplit.h"
#include "data/SysUpdate.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"

engine::ValueList loadSysFile(const std::string& fileName) {
    const std::string path = SysUpdate::checkUpdate(fileName);
    // A downloaded copy sits in the writable folder and is read there, not looked up.
    const std::string& writable = engine::Files::instance().getWritablePath();
    // An empty writable path is ruled out first: any string starts with the empty string, so
    // "data/sys_maps.xml" would otherwise count as downloaded.
    const bool downloaded = !writable.empty() && path.rfind(writable, 0) == 0;
    return engine::plist::readList(path, downloaded ? engine::plist::Lookup::ExactPath
                                                    : engine::plist::Lookup::SearchPaths);
}

namespace sysdata {

const std::vector<std::string>& dataFileNames() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const std::vector<std::string> names = {
        "sys_heros.xml",         "sys_artifacts.xml",       "sys_teams.xml",
        "sys_monsters.xml",      "sys_actions.xml",         "sys_castskilleffects.xml",
        "sys_weatherinfos.xml",  "sys_actionsegs.xml",      "sys_skills.xml",
        "sys_rangedattacks.xml", "sys_maps.xml",            "sys_monsterais.xml",
        "sys_buffs.xml",         "sys_herolevels.xml",      "sys_models.xml",
        "sys_shakes.xml",        "sys_storydialogs.xml",    "sys_areas.xml",
        "sys_areaawards.xml",    "sys_wenzhangs.xml",       "sys_expbooks.xml",
        "sys_stores.xml",        "sys_giftbags.xml",        "sys_newbieguides.xml",
        "sys_giftpops.xml",      "sys_finishawards.xml",    "sys_soundlifecycles.xml",
        "sys_timelimitpassawards.xml", "sys_luckydraws.xml", "sys_beforefightprops.xml",
        "sys_openweapongems.xml", "sys_buychips.xml",       "sys_integralexchanges.xml",
        "sys_onlineawards.xml",  "sys_dailysignins.xml",
    };
    return names;
}

bool isDataFileName(const std::string& name) {
    const auto& names = dataFileNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

// A missing key reads as empty text, which parses to an empty list.
std::vector<int> Row::integerList(const char* key) const { return parseIntegerList(text(key)); }

std::vector<int> parseIntegerList(const std::string& text) {
    std::vector<int> out;
    if (text.empty()) return out;
    JsonValue root = JsonParser::parse(text);
    if (root.getType() != JsonValue::ARRAY) return out;
    for (std::size_t i = 0; i < root.size(); ++i) out.push_back(root[i].asInt());
    return out;
}

std::vector<std::pair<std::string, std::string>> parseMaterialPairs(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& item : split(text, "|")) {
        if (item.empty()) continue;
        std::vector<std::string> parts = split(item, ":");
        // Parts after the second are dropped: "a:1:x" gives (a, 1).
        out.emplace_back(parts[0], parts.size() > 1 ? parts[1] : std::string());
    }
    return out;
}

std::vector<std::pair<int, int>> parseAwardPairs(const std::string& text) {
    std::vector<std::pair<int, int>> out;
    for (const std::string& item : split(text, "|")) {
        std::vector<std::string> parts = split(item, ":");
        // Empty items need no test of their own, since without a ":" they cannot have two parts:
        // "12:5||7" gives only (12, 5).
        if (parts.size() < 2) continue;
        out.emplace_back(engine::Value(parts[0]).asInt(), engine::Value(parts[1]).asInt());
    }
    return out;
}

}  // namespace sysdata
