// The save file: the root dictionary, the crash-safe write, recovery on load, the repair pass
// and the integrity hash.

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/MD5.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/XmlText.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Plist.h"
#include "player/UserData.h"

#ifndef BW_SAVE_HASH_OPENING
#error "BW_SAVE_HASH_OPENING must be set by the build"
#endif
#ifndef BW_SAVE_HASH_CLOSING
#error "BW_SAVE_HASH_CLOSING must be set by the build"
#endif

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

// These two sizes fix the shape of the badge lists: armorialPiece and wpSelectIndex hold
// kBadgeHeroes entries, armorialLv holds kBadgeHeroes rows of kBadgeGroups levels. Changing one
// makes the next load cut or pad the lists of existing saves.
constexpr int kBadgeHeroes = 5;
constexpr int kBadgeGroups = 5;

// Dictionary keys are text, so integer keys are written with std::to_string and come back through
// here.
int keyToInt(const std::string& key) { return Value(key).asInt(); }

// Balances and counts are never negative; a value past the 32-bit range already reads as its end.
int count(const Value& value) { return std::max(value.asInt(), 0); }

// Negative counts become 0 here, while readIntMap keeps their sign: an entry "3" with value -2 is
// stored as 3 to 0. Entries are written over what the map already holds, and a value that is no
// dictionary changes nothing.
void readCountMap(const Value& value, std::map<int, int>& out) {
    if (!value.isMap()) return;
    for (const auto& [key, entry] : value.asMap()) out[keyToInt(key)] = count(entry);
}

// Every text a kept record holds, keys included, as XML accepts it.
Value xmlSafe(const Value& value) {
    // Lists and dictionaries are rebuilt by recursion down to their texts; numbers and other plain
    // values reach the last return unchanged.
    if (value.isString()) return Value(engine::toXmlText(value.asString()));
    if (value.isList()) {
        ValueList out;
        for (const Value& item : value.asList()) out.push_back(xmlSafe(item));
        return Value(std::move(out));
    }
    if (value.isMap()) {
        ValueMap out;
        // Two keys that become equal once converted collapse into one entry, and the later one
        // wins.
        for (const auto& [key, item] : value.asMap()) out[engine::toXmlText(key)] = xmlSafe(item);
        return Value(std::move(out));
    }
    return value;
}

ValueMap intMap(const std::map<int, int>& map) {
    ValueMap out;
    for (const auto& [key, value] : map) out[std::to_string(key)] = value;
    return out;
}

// Accepts vectors and sets alike. A set comes out in ascending order, a vector in its own order,
// which matters for lists read back by position.
template <class Container>
ValueList intList(const Container& items) {
    ValueList out;
    for (int item : items) out.emplace_back(item);
    return out;
}

// Keeps negative values. getHashText also uses it, to read the skills of a kept hero record as
// integers.
void readIntMap(const Value& value, std::map<int, int>& out) {
    if (!value.isMap()) return;
    for (const auto& [key, entry] : value.asMap()) out[keyToInt(key)] = entry.asInt();
}

// Adds to the set without clearing it; an id repeated in the file is stored once.
void readIntSet(const Value& value, std::set<int>& out) {
    if (!value.isList()) return;
    for (const Value& entry : value.asList()) out.insert(entry.asInt());
}

// Adds after the present elements, so a caller that wants only the file's values clears the vector
// first, as readFrom does for armorialPiece.
void appendIntList(const Value& value, std::vector<int>& out) {
    if (!value.isList()) return;
    for (const Value& entry : value.asList()) out.push_back(entry.asInt());
}

// Leading entries stay in place: {3, 4} fitted to five with fill 1 becomes {3, 4, 1, 1, 1}, and a
// list of seven loses its last two.
void fitList(std::vector<int>& list, std::size_t size, int fill) { list.resize(size, fill); }

// What a copy of the profile turned out to hold.
enum class Copy { Missing, Unreadable, NoProfile, Profile };

const char* describe(Copy copy) {
    switch (copy) {
        case Copy::Missing: return "missing";
        case Copy::Unreadable: return "unreadable";
        case Copy::NoProfile: return "no profile";
        case Copy::Profile: return "a profile";
    }
    // Only a value outside the enumerators gets here; the switch has no default.
    return "";
}

// A copy is a profile when it parses into a dictionary whose "version" is at least 1. Read at
// its exact path: files of the writable folder are never looked up elsewhere.
Copy readCopy(const std::string& path, ValueMap& out) {
    engine::Files& files = engine::Files::instance();
    if (!files.existsAt(path)) return Copy::Missing;
    std::string text;
    Value root;
    // The tests run in order, so text is parsed only after it was read. Any of the three failing
    // leaves `out` as it was.
    if (!files.readTextAt(path, text) || !engine::plist::parse(text, root) || !root.isMap()) {
        return Copy::Unreadable;
    }
    // The version has to be read before the next line moves the dictionary out of root. `out` is
    // filled for NoProfile too, so the caller must check the result before it uses the map.
    const bool profile = root.get("version").asInt() >= 1;
    out = std::move(root.asMap());
    return profile ? Copy::Profile : Copy::NoProfile;
}

// "/data/user.xml" gives "/data"; a bare file name gives ".", the current folder.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A comma follows each id, the last one included: {4, 9} adds "4,9," and an empty container adds
// nothing. The hash depends on this exact form.
template <class Container>
void appendIds(std::string& text, const Container& ids) {
    for (int id : ids) text += std::to_string(id) + ",";
}

// The map is walked in ascending key order, so the text does not depend on the order of insertion:
// {5: 3, 1: 2} adds "1-2,5-3,".
void appendPairs(std::string& text, const std::map<int, int>& map) {
    for (const auto& [key, value] : map) text += std::to_string(key) + "-" + std::to_string(value) + ",";
}

}  // namespace

// ---- writing ----------------------------------------------------------------------------------

ValueMap UserData::toValueMap() const {
    // The keys written here are those readFrom looks up, so a new saved field needs the same key
    // in both methods.
    ValueMap root;
    root["version"] = version;
    root["uid"] = uid;
    root["ukey"] = ukey;
    root["nickname"] = nickname;
    // Not simply the id of curHero: when the selected hero is one of the kept records, savedHeroId
    // supplies its id, so the choice survives the save.
    root["hero"] = savedHeroId();
    ValueList heroList;
    for (const auto& hero : heros) {
        heroList.emplace_back(ValueMap{{"id", hero->id},
                                       {"level", hero->level},
                                       {"exp", hero->exp},
                                       {"artifactId", hero->artifactId},
                                       {"secondWeapon", hero->secondWeapon},
                                       {"skills", intMap(hero->skills)}});
    }
    // Kept records join the same list as the known heroes. Once a later hero table knows the id
    // again, readFrom adds it like any other hero.
    for (const Value& kept : keptHeroes_) heroList.push_back(kept);
    root["heros"] = std::move(heroList);
    root["gold"] = gold;
    root["gem"] = gem;
    root["ep"] = ep;
    root["lollipop"] = lollipop;
    root["receiveLollpopCnt"] = receiveLollpopCnt;
    root["currentTime"] = currentTime;
    root["passMapCnt"] = passMapCnt;
    root["luckyDrawCnt"] = luckyDrawCnt;
    root["freeLuckyDrawCnt"] = freeLuckyDrawCnt;
    root["signInCnt"] = signInCnt;
    root["isSignIn"] = isSignIn;
    root["isGetNewSoldier"] = isGetNewSoldier;
    root["integral"] = integral;
    root["onlineTime"] = onlineTime;
    root["onlineDay"] = onlineDay;
    root["medal"] = medal;
    root["joyGiftTime"] = joyGiftTime;
    root["luckyDrawTime"] = luckyDrawTime;
    root["firstEnterMapSelectTime"] = firstEnterMapSelectTime;
    ValueList levels;
    for (const auto& groups : armorialLv) levels.emplace_back(intList(groups));
    root["armorialLv"] = std::move(levels);
    root["armorialPiece"] = intList(armorialPiece);
    // The difficulty is part of the key, "mapData0" for 0; readFrom looks up difficulties 0 and 1
    // only.
    for (const MapData& data : mapData) {
        root["mapData" + std::to_string(data.difficulty)] =
            ValueMap{{"mapStar", intMap(data.mapStar)}, {"recvedAwards", intList(data.recvedAwards)}};
    }
    ValueMap nodes;
    // A hero without ids still gets an empty list, so the rows made by initData are saved as well.
    for (const auto& [heroId, ids] : warpatternNodeId) nodes[std::to_string(heroId)] = intList(ids);
    root["warpatternNodeId"] = std::move(nodes);
    root["areaAwardIds"] = intList(areaAwardIds);
    root["trialHeroIds"] = intList(trialHeroIds);
    root["expBooks"] = intMap(expBooks);
    root["energyPacks"] = intMap(energyPacks);
    root["newbieGuideCnt"] = newbieGuideCnt;
    root["skillCnts"] = intMap(skillCnts);
    root["onlineAwardIds"] = intList(onlineAwardIds);
    root["userProps"] = intList(userProps);
    root["enabledArtifacts"] = intMap(enabledArtifacts);
    root["timeLimitPassAward"] = intList(timeLimitPassAward);
    root["wpSelectIndex"] = intList(wpSelectIndex);
    root["artifacts"] = intMap(artifacts);
    root["firstOpenGifts"] = intList(firstOpenGifts);
    // The hash is built from the members, not from root, so it neither covers itself nor depends
    // on the order in which root was filled.
    root["hash"] = getHash();
    return root;
}

// The new copy is complete on disk before anything is renamed, and every step is checked:
// whatever fails, "user.xml" stays as it was.
void UserData::saveSoon() {
    // Calls made before the queued task runs share one save.
    if (saveQueued_) return;
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    if (!runtime) {
        saveData();
        return;
    }
    saveQueued_ = true;
    // The profile may be gone, or saved by a screen change, before the task runs.
    runtime->getGameThreadQueue().post([] {
        // saveData clears the flag, so a direct save in the meantime leaves the task nothing to
        // do. The flag belongs to the profile: one that replaced the asking profile is saved only
        // if it has asked for a save itself.
        UserData* profile = UserData::peekInstance();
        if (profile && profile->saveQueued_) profile->saveData();
    });
}

// Writes the whole profile to the ".tmp", renames the present file to ".bak", then renames the
// ".tmp" to the main name. A stop between the two renames leaves both a complete ".tmp" and the
// ".bak" for loadData to try. The result is true only when the final folder sync succeeded too.
bool UserData::saveData() {
    ++saveCount_;
    // Cleared before the outcome is known, so a failed save does not block the next saveSoon from
    // queueing another.
    saveQueued_ = false;
    if (savePath.empty()) {
        // Static, so the message is logged once per process, however often a save is tried.
        static bool told = false;
        if (!told) engine::log("UserData: no writable folder; the profile is not saved");
        told = true;
        return false;
    }
    engine::Files& files = engine::Files::instance();
    const std::string text = engine::plist::serialize(Value(toValueMap()));
    const std::string temp = savePath + ".tmp";
    const std::string backup = savePath + ".bak";

    if (!files.writeDurably(temp, text)) {
        files.remove(temp);
        engine::log("UserData: save failed writing %s; the profile file is unchanged",
                    files.nameForLog(temp).c_str());
        return false;
    }
    // On a first save, or after loadData has set a bad main file aside, there is nothing to rotate
    // and an existing ".bak" is left alone.
    const bool hadMain = files.existsAt(savePath);
    if (hadMain && !files.rename(savePath, backup)) {
        files.remove(temp);
        engine::log("UserData: save failed keeping the previous copy; the profile file is unchanged");
        return false;
    }
    if (!files.rename(temp, savePath)) {
        // Put the previous profile back in place; keep the new copy only if that fails too,
        // since the loader then prefers it to the backup.
        if (!hadMain || files.rename(backup, savePath)) files.remove(temp);
        engine::log("UserData: save failed installing the new copy; the profile file is unchanged");
        return false;
    }
    // A rename changes the folder, and a power loss can undo it until the folder itself is synced.
    // False here means the save is not confirmed as durable, although the new copy already stands
    // under the main name.
    if (!files.fsyncDirectory(folderOf(savePath))) {
        engine::log("UserData: saved, but the folder could not be synced");
        return false;
    }
    return true;
}

// ---- reading ----------------------------------------------------------------------------------

namespace {

// Partial copies left by a save that was cut off (the durable write's own temporary files).
void removeStalePartials(const std::string& savePath) {
    const std::filesystem::path main(savePath);
    // For "user.xml" the prefix is "user.xml.tmp.part-". The finished "user.xml.tmp" is shorter
    // and does not match, so loadData can still recover from it.
    const std::string prefix = main.filename().string() + ".tmp.part-";
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(main.parent_path(), ec)) {
        // rfind with position 0 can match only at the start of the name, which makes this a
        // starts-with test.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

// Tries the copies in order of preference, takes the first that is a profile, then runs the repair
// pass. Unless the main file itself was good, the result is saved at once, so the next start finds
// a valid main file if that save succeeds.
void UserData::loadData() {
    // Without a place to save, nothing is read and the profile starts from the defaults.
    if (savePath.empty()) {
        initData();
        return;
    }
    engine::Files& files = engine::Files::instance();
    removeStalePartials(savePath);
    engine::KeyValueStore::instance().removeStalePartials();
    // A ".tmp" is only left complete by the durable write and is newer than the ".bak".
    const std::string names[] = {savePath, savePath + ".tmp", savePath + ".bak"};
    // The search stops at the first profile, so an entry after the chosen one stays Missing
    // because it was not looked at, not because the file is absent.
    Copy found[3] = {Copy::Missing, Copy::Missing, Copy::Missing};
    ValueMap root;
    // -1 means no profile was found, 0 the main file, 1 the ".tmp" and 2 the ".bak".
    int chosen = -1;
    for (int i = 0; i < 3 && chosen < 0; ++i) {
        found[i] = readCopy(names[i], root);
        if (found[i] == Copy::Profile) chosen = i;
    }
    // A main file that is no profile must never be rotated over a good backup by the next save.
    const bool mainSetAside = found[0] == Copy::Unreadable || found[0] == Copy::NoProfile;
    // If the main file is unreadable and the ".bak" is good, the main file leaves its name here.
    // saveData below then finds no main file, skips the rotation, and the good ".bak" stays.
    // Removal is the fallback when the rename fails, since the name has to be free either way.
    if (mainSetAside && !files.rename(savePath, savePath + ".bad")) files.remove(savePath);

    if (chosen != 0) {
        std::string notes;
        for (int i = 0; i < 3; ++i) {
            // Copies from the chosen one on are left out of the notes. With the ".bak" chosen they
            // could read "user.xml unreadable, moved to user.xml.bad; user.xml.tmp missing".
            if (i == chosen) break;
            if (!notes.empty()) notes += "; ";
            notes += std::filesystem::path(names[i]).filename().string() + " " + describe(found[i]);
            if (i == 0 && mainSetAside) notes += ", moved to user.xml.bad";
        }
        // False when no file was found under any of the three names, as on a first start; nothing
        // is logged then.
        const bool anyCopy = chosen > 0 || found[0] != Copy::Missing || found[1] != Copy::Missing ||
                             found[2] != Copy::Missing;
        if (chosen > 0) {
            engine::log("UserData: profile restored from %s (%s)",
                        files.nameForLog(names[chosen]).c_str(), notes.c_str());
        } else if (anyCopy) {
            engine::log("UserData: no copy of %s is a profile (%s); a new profile starts",
                        files.nameForLog(savePath).c_str(), notes.c_str());
        }
    }
    // With no profile anywhere, a parsable copy of version 0 still loads as one: nothing is
    // taken from it, and the repair pass runs.
    if (chosen >= 0) readFrom(root);
    // Has to be set before the save: readCopy accepts a file only with version 1 or more, and
    // getHashText adds the profile's fields only above 0.
    version = 1;
    initData();
    if (chosen != 0) saveData();
}

// Expects a freshly made profile. Several containers, such as onlineAwardIds, userProps and
// keptHeroes_, are added to without being cleared, so a second read into the same object would
// double their entries.
void UserData::readFrom(const ValueMap& map) {
    const Value root(map);
    if (root.get("version").asInt() <= 0) return;
    // The three texts are converted on the way in, so the members, the hash text and the next file
    // start from the same text.
    uid = engine::toXmlText(root.get("uid").asString());
    ukey = engine::toXmlText(root.get("ukey").asString());
    nickname = engine::toXmlText(root.get("nickname").asString());

    const Value& heroList = root.get("heros");
    if (heroList.isList()) {
        for (const Value& entry : heroList.asList()) {
            const int id = entry.get("id").asInt();
            HeroData* hero = addHero(id, entry.get("level").asInt(), entry.get("exp").asInt(),
                                     entry.get("artifactId").asInt(),
                                     entry.get("secondWeapon").asInt());
            // A hero the loaded tables do not know (a damaged or older table) stays owned: its
            // record is kept aside, unseen by the screens, and written back as it was.
            if (!hero) {
                // Id 0 means no hero, and an entry that is no dictionary has no record to keep;
                // both are dropped.
                if (entry.isMap() && id != 0) keptHeroes_.push_back(xmlSafe(entry));
                continue;
            }
            const Value& skills = entry.get("skills");
            if (!skills.isMap()) continue;
            // Levels are set key by key, so a skill the file does not list keeps what addHero gave
            // it.
            for (const auto& [key, level] : skills.asMap()) hero->skills[keyToInt(key)] = level.asInt();
        }
        if (!keptHeroes_.empty()) {
            engine::log("UserData: %d owned heroes are not in the hero table; their records are kept",
                        int(keptHeroes_.size()));
        }
        // The selection has to wait until the whole list is read, since it can name any hero in
        // it.
        const int selected = root.get("hero").asInt();
        setHero(selected);
        if (!getHeroById(selected)) {
            for (const Value& kept : keptHeroes_) {
                // The selected hero is owned but unknown to the table. Its id is remembered so
                // that savedHeroId can write it back while no known hero is selected.
                if (kept.get("id").asInt() == selected && selected != 0) keptHeroId_ = selected;
            }
        }
    }

    gold = count(root.get("gold"));
    gem = count(root.get("gem"));
    ep = count(root.get("ep"));
    lollipop = count(root.get("lollipop"));
    receiveLollpopCnt = count(root.get("receiveLollpopCnt"));
    currentTime = root.get("currentTime").asInt();
    passMapCnt = count(root.get("passMapCnt"));
    freeLuckyDrawCnt = count(root.get("freeLuckyDrawCnt"));
    luckyDrawCnt = count(root.get("luckyDrawCnt"));
    signInCnt = count(root.get("signInCnt"));
    isSignIn = root.get("isSignIn").asInt();
    isGetNewSoldier = root.get("isGetNewSoldier").asInt();
    integral = count(root.get("integral"));
    onlineTime = count(root.get("onlineTime"));
    onlineDay = root.get("onlineDay").asInt();
    medal = count(root.get("medal"));
    // Read without the clamp of count: a negative value has to reach initData, which turns it into
    // 480.
    joyGiftTime = root.get("joyGiftTime").asInt();
    luckyDrawTime = root.get("luckyDrawTime").asInt();
    firstEnterMapSelectTime = root.get("firstEnterMapSelectTime").asInt();

    armorialPiece.clear();
    appendIntList(root.get("armorialPiece"), armorialPiece);
    armorialLv.clear();
    if (root.get("armorialLv").isList()) {
        for (const Value& groups : root.get("armorialLv").asList()) {
            // A row that is no list still adds an empty one, so the rows after it keep their
            // index; normaliseFixedLists later fills it with zeros.
            std::vector<int> levels;
            appendIntList(groups, levels);
            armorialLv.push_back(std::move(levels));
        }
    }

    for (int difficulty = 0; difficulty < 2; ++difficulty) {
        const Value& entry = root.get("mapData" + std::to_string(difficulty));
        // A missing or damaged entry leaves that difficulty's data as it was.
        if (!entry.isMap()) continue;
        MapData& data = getMapDataByDifficulty(difficulty);
        const Value& stars = entry.get("mapStar");
        if (stars.isMap()) {
            for (const auto& [key, value] : stars.asMap()) data.setMapStar(keyToInt(key), value.asInt());
        }
        const Value& awards = entry.get("recvedAwards");
        if (awards.isList()) {
            for (const Value& id : awards.asList()) data.setAwardRecved(id.asInt());
        }
    }

    const Value& nodes = root.get("warpatternNodeId");
    if (nodes.isMap()) {
        // The index operator creates the hero's set even when `ids` is no list, leaving it empty.
        for (const auto& [key, ids] : nodes.asMap()) readIntSet(ids, warpatternNodeId[keyToInt(key)]);
    }

    readIntSet(root.get("areaAwardIds"), areaAwardIds);
    readIntSet(root.get("trialHeroIds"), trialHeroIds);
    readCountMap(root.get("expBooks"), expBooks);
    readCountMap(root.get("energyPacks"), energyPacks);
    appendIntList(root.get("onlineAwardIds"), onlineAwardIds);
    appendIntList(root.get("userProps"), userProps);
    appendIntList(root.get("timeLimitPassAward"), timeLimitPassAward);
    appendIntList(root.get("wpSelectIndex"), wpSelectIndex);
    readCountMap(root.get("skillCnts"), skillCnts);
    newbieGuideCnt = count(root.get("newbieGuideCnt"));
    // The one map in this group read with its sign kept; its neighbours are counts and are clamped
    // at 0.
    readIntMap(root.get("enabledArtifacts"), enabledArtifacts);
    readCountMap(root.get("artifacts"), artifacts);
    readIntSet(root.get("firstOpenGifts"), firstOpenGifts);
}

// Fills in only what is still unset, so it serves a new profile and a loaded one alike. curHero
// has to be set first, because its level is read further down.
void UserData::initData() {
    if (!curHero) curHero = emptyHero_.get();
    if (joyGiftTime < 0) joyGiftTime = 480;
    // An empty uid marks a new profile. The nickname is replaced along with it, by "U" and a
    // number from 1000 to 9999 such as "U4821".
    if (uid.empty()) {
        nickname = "U" + std::to_string(engine::Random::shared().randomInt(1000, 9999));
        initUid();
    }
    if (userProps.empty()) userProps.assign(Sys::PROP_COUNT, 0);
    if (wpSelectIndex.empty()) wpSelectIndex.assign(kBadgeHeroes, 1);
    nowHeroOldLv = curHero->level;
    if (warpatternNodeId.empty()) {
        // The index expression alone inserts an empty set for each of the hero ids 1 to 5.
        for (int heroId = 1; heroId <= kBadgeHeroes; ++heroId) warpatternNodeId[heroId];
    }
    if (armorialPiece.empty()) armorialPiece.assign(kBadgeHeroes, 0);
    if (armorialLv.empty()) armorialLv.assign(kBadgeHeroes, std::vector<int>(kBadgeGroups, 0));
    // The defaults assigned above already fit; this corrects lists that came from the file too
    // short or too long.
    normaliseFixedLists();
}

// The file is outside input: lists indexed by hero id and group keep their fixed sizes.
void UserData::normaliseFixedLists() {
    fitList(armorialPiece, kBadgeHeroes, 0);
    // Missing rows are added empty here and get their zeros in the loop below, which also trims
    // rows that are too long.
    armorialLv.resize(kBadgeHeroes);
    for (auto& groups : armorialLv) fitList(groups, kBadgeGroups, 0);
    fitList(userProps, Sys::PROP_COUNT, 0);
    // The fill is 1, the same default initData uses for this list.
    fitList(wpSelectIndex, kBadgeHeroes, 1);
}

// ---- integrity hash ---------------------------------------------------------------------------

std::string UserData::getHashText() const {
    // Labels, separators and field order are all part of the hashed text, so altering any of them
    // gives the same profile a different hash. The opening and closing texts are set by the build.
    std::string text = BW_SAVE_HASH_OPENING;
    text += "version:" + std::to_string(version) + ";";
    if (version > 0) {
        text += "uid:" + uid + ";";
        text += "ukey:" + ukey + ";";
        text += "nickname:" + nickname + ";";
        text += "hero:" + std::to_string(savedHeroId()) + ";";
        text += "heros:";
        for (const auto& hero : heros) {
            // Hero 3 at level 10 with exp 0, artifact 2, second weapon 0 and skill 1 at level 4
            // adds "3-10-0-2-0,1-4,".
            text += std::to_string(hero->id) + "-" + std::to_string(hero->level) + "-" +
                    std::to_string(hero->exp) + "-" + std::to_string(hero->artifactId) + "-" +
                    std::to_string(hero->secondWeapon) + ",";
            appendPairs(text, hero->skills);
        }
        // Records kept for heroes the tables do not know, as the file holds them.
        for (const Value& kept : keptHeroes_) {
            text += std::to_string(kept.get("id").asInt()) + "-" +
                    std::to_string(kept.get("level").asInt()) + "-" +
                    std::to_string(kept.get("exp").asInt()) + "-" +
                    std::to_string(kept.get("artifactId").asInt()) + "-" +
                    std::to_string(kept.get("secondWeapon").asInt()) + ",";
            // The record's skill keys are text. Passing them through an integer map puts 2 before
            // 10, the same order a known hero's skills have.
            std::map<int, int> skills;
            readIntMap(kept.get("skills"), skills);
            appendPairs(text, skills);
        }
        text += ";";
        text += "gold:" + std::to_string(gold) + ";";
        text += "gem:" + std::to_string(gem) + ";";
        text += "ep:" + std::to_string(ep) + ";";
        for (const MapData& data : mapData) {
            text += "mapData" + std::to_string(data.difficulty) + ":";
            text += "mapStar:";
            appendPairs(text, data.mapStar);
            text += "recvedAwards:";
            appendIds(text, data.recvedAwards);
            text += ";";
        }
        text += "warpatternNodeIds:;";
        text += "areaAwardIds:";
        appendIds(text, areaAwardIds);
        text += ";trialHeroIds:";
        appendIds(text, trialHeroIds);
        text += ";expBooks:";
        appendPairs(text, expBooks);
        text += ";energyPacks:";
        appendPairs(text, energyPacks);
        text += ";newbieGuideCnt:" + std::to_string(newbieGuideCnt) + ";";
        text += "skillCnts:";
        appendPairs(text, skillCnts);
        text += ";onlineAwardIds:";
        appendIds(text, onlineAwardIds);
        text += ";enabledArtifacts:";
        appendPairs(text, enabledArtifacts);
        text += ";artifacts:";
        appendPairs(text, artifacts);
        text += ";firstOpenGifts:";
        appendIds(text, firstOpenGifts);
        text += ";";
        // The order of this table is the order in the hashed text, so moving or adding an entry
        // changes the hash.
        const std::pair<const char*, int> counters[] = {
            {"lollipop", lollipop},         {"receiveLollpopCnt", receiveLollpopCnt},
            {"currentTime", currentTime},   {"passMapCnt", passMapCnt},
            {"luckyDrawCnt", luckyDrawCnt}, {"freeLuckyDrawCnt", freeLuckyDrawCnt},
            {"signInCnt", signInCnt},       {"isSignIn", isSignIn},
            {"integral", integral},         {"onlineTime", onlineTime},
            {"onlineDay", onlineDay},       {"medal", medal},
            {"joyGiftTime", joyGiftTime},   {"luckyDrawTime", luckyDrawTime},
        };
        for (const auto& [name, value] : counters) text += std::string(name) + ":" + std::to_string(value) + ";";
    }
    text += BW_SAVE_HASH_CLOSING;
    return text;
}

// An unset curHero, or one with id 0, counts as no selection, and the id remembered by readFrom is
// used instead. Both the file and the hash text take the hero from here, so they agree.
int UserData::savedHeroId() const {
    if (curHero && curHero->id != 0) return curHero->id;
    return keptHeroId_;
}

std::string UserData::getHash() const { return MD5(getHashText()).md5(); }

