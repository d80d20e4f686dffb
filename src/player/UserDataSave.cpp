// The save file: the root dictionary, the crash-safe write, recovery on load, the repair pass
// and the integrity hash.

#include <algorithm>
#include <filesystem>
#include <string>

#include "common/MD5.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/io/Files.h"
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

constexpr int kBadgeHeroes = 5;
constexpr int kBadgeGroups = 5;

int keyToInt(const std::string& key) { return Value(key).asInt(); }

ValueMap intMap(const std::map<int, int>& map) {
    ValueMap out;
    for (const auto& [key, value] : map) out[std::to_string(key)] = value;
    return out;
}

template <class Container>
ValueList intList(const Container& items) {
    ValueList out;
    for (int item : items) out.emplace_back(item);
    return out;
}

void readIntMap(const Value& value, std::map<int, int>& out) {
    if (!value.isMap()) return;
    for (const auto& [key, entry] : value.asMap()) out[keyToInt(key)] = entry.asInt();
}

void readIntSet(const Value& value, std::set<int>& out) {
    if (!value.isList()) return;
    for (const Value& entry : value.asList()) out.insert(entry.asInt());
}

void appendIntList(const Value& value, std::vector<int>& out) {
    if (!value.isList()) return;
    for (const Value& entry : value.asList()) out.push_back(entry.asInt());
}

void fitList(std::vector<int>& list, std::size_t size, int fill) { list.resize(size, fill); }

// A file is usable when it parses into a dictionary.
bool readUsable(const std::string& path, ValueMap& out) {
    engine::Files& files = engine::Files::instance();
    std::string text;
    if (!files.readText(path, text)) return false;
    Value root;
    if (!engine::plist::parse(text, root) || !root.isMap()) return false;
    out = root.asMap();
    return true;
}

std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

template <class Container>
void appendIds(std::string& text, const Container& ids) {
    for (int id : ids) text += std::to_string(id) + ",";
}

void appendPairs(std::string& text, const std::map<int, int>& map) {
    for (const auto& [key, value] : map) text += std::to_string(key) + "-" + std::to_string(value) + ",";
}

}  // namespace

// ---- writing ----------------------------------------------------------------------------------

ValueMap UserData::toValueMap() const {
    ValueMap root;
    root["version"] = version;
    root["uid"] = uid;
    root["ukey"] = ukey;
    root["nickname"] = nickname;
    root["hero"] = curHero ? curHero->id : 0;
    ValueList heroList;
    for (const auto& hero : heros) {
        heroList.emplace_back(ValueMap{{"id", hero->id},
                                       {"level", hero->level},
                                       {"exp", hero->exp},
                                       {"artifactId", hero->artifactId},
                                       {"secondWeapon", hero->secondWeapon},
                                       {"skills", intMap(hero->skills)}});
    }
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
    for (const MapData& data : mapData) {
        root["mapData" + std::to_string(data.difficulty)] =
            ValueMap{{"mapStar", intMap(data.mapStar)}, {"recvedAwards", intList(data.recvedAwards)}};
    }
    ValueMap nodes;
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
    root["hash"] = getHash();
    return root;
}

// The new copy is complete on disk before anything is renamed, and every step is checked:
// whatever fails, "user.xml" stays as it was.
bool UserData::saveData() {
    ++saveCount_;
    if (savePath.empty()) {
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
        engine::log("UserData: save failed writing %s; the profile file is unchanged", temp.c_str());
        return false;
    }
    const bool hadMain = files.exists(savePath);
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
    const std::string prefix = main.filename().string() + ".tmp.part-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(main.parent_path(), ec)) {
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace

void UserData::loadData() {
    if (savePath.empty()) {
        initData();
        return;
    }
    engine::Files& files = engine::Files::instance();
    removeStalePartials(savePath);
    const std::string candidates[] = {savePath, savePath + ".tmp", savePath + ".bak"};
    ValueMap root;
    int chosen = -1;
    bool mainUnusable = false;
    for (int i = 0; i < 3; ++i) {
        if (!files.exists(candidates[i])) continue;
        if (readUsable(candidates[i], root)) {
            chosen = i;
            break;
        }
        engine::log("UserData: %s cannot be read as a profile", candidates[i].c_str());
        if (i == 0) mainUnusable = true;
    }
    // A broken main file must never be rotated over a good backup by the next save.
    if (mainUnusable) {
        if (!files.rename(savePath, savePath + ".bad")) files.remove(savePath);
    }
    if (chosen < 0) {
        initData();
        saveData();
        return;
    }
    readFrom(root);
    version = 1;
    initData();
    if (chosen > 0) {
        engine::log("UserData: profile restored from %s", candidates[chosen].c_str());
        saveData();
    }
}

void UserData::readFrom(const ValueMap& map) {
    const Value root(map);
    if (root.get("version").asInt() <= 0) return;
    uid = root.get("uid").asString();
    ukey = root.get("ukey").asString();
    nickname = root.get("nickname").asString();

    const Value& heroList = root.get("heros");
    if (heroList.isList()) {
        for (const Value& entry : heroList.asList()) {
            HeroData* hero = addHero(entry.get("id").asInt(), entry.get("level").asInt(),
                                     entry.get("exp").asInt(), entry.get("artifactId").asInt(),
                                     entry.get("secondWeapon").asInt());
            if (!hero) continue;
            const Value& skills = entry.get("skills");
            if (!skills.isMap()) continue;
            for (const auto& [key, level] : skills.asMap()) hero->skills[keyToInt(key)] = level.asInt();
        }
        setHero(root.get("hero").asInt());
    }

    gold = root.get("gold").asInt();
    gem = root.get("gem").asInt();
    ep = root.get("ep").asInt();
    lollipop = root.get("lollipop").asInt();
    receiveLollpopCnt = root.get("receiveLollpopCnt").asInt();
    currentTime = root.get("currentTime").asInt();
    passMapCnt = root.get("passMapCnt").asInt();
    freeLuckyDrawCnt = root.get("freeLuckyDrawCnt").asInt();
    luckyDrawCnt = root.get("luckyDrawCnt").asInt();
    signInCnt = root.get("signInCnt").asInt();
    isSignIn = root.get("isSignIn").asInt();
    isGetNewSoldier = root.get("isGetNewSoldier").asInt();
    integral = root.get("integral").asInt();
    onlineTime = root.get("onlineTime").asInt();
    onlineDay = root.get("onlineDay").asInt();
    medal = root.get("medal").asInt();
    joyGiftTime = root.get("joyGiftTime").asInt();
    luckyDrawTime = root.get("luckyDrawTime").asInt();
    firstEnterMapSelectTime = root.get("firstEnterMapSelectTime").asInt();

    armorialPiece.clear();
    appendIntList(root.get("armorialPiece"), armorialPiece);
    armorialLv.clear();
    if (root.get("armorialLv").isList()) {
        for (const Value& groups : root.get("armorialLv").asList()) {
            std::vector<int> levels;
            appendIntList(groups, levels);
            armorialLv.push_back(std::move(levels));
        }
    }

    for (int difficulty = 0; difficulty < 2; ++difficulty) {
        const Value& entry = root.get("mapData" + std::to_string(difficulty));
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
        for (const auto& [key, ids] : nodes.asMap()) readIntSet(ids, warpatternNodeId[keyToInt(key)]);
    }

    readIntSet(root.get("areaAwardIds"), areaAwardIds);
    readIntSet(root.get("trialHeroIds"), trialHeroIds);
    readIntMap(root.get("expBooks"), expBooks);
    readIntMap(root.get("energyPacks"), energyPacks);
    appendIntList(root.get("onlineAwardIds"), onlineAwardIds);
    appendIntList(root.get("userProps"), userProps);
    appendIntList(root.get("timeLimitPassAward"), timeLimitPassAward);
    appendIntList(root.get("wpSelectIndex"), wpSelectIndex);
    readIntMap(root.get("skillCnts"), skillCnts);
    newbieGuideCnt = root.get("newbieGuideCnt").asInt();
    readIntMap(root.get("enabledArtifacts"), enabledArtifacts);
    readIntMap(root.get("artifacts"), artifacts);
    readIntSet(root.get("firstOpenGifts"), firstOpenGifts);
}

void UserData::initData() {
    if (!curHero) curHero = emptyHero_.get();
    if (joyGiftTime < 0) joyGiftTime = 480;
    if (uid.empty()) {
        nickname = "U" + std::to_string(engine::Random::shared().randomInt(1000, 9999));
        initUid();
    }
    if (userProps.empty()) userProps.assign(Sys::PROP_COUNT, 0);
    if (wpSelectIndex.empty()) wpSelectIndex.assign(kBadgeHeroes, 1);
    nowHeroOldLv = curHero->level;
    if (warpatternNodeId.empty()) {
        for (int heroId = 1; heroId <= kBadgeHeroes; ++heroId) warpatternNodeId[heroId];
    }
    if (armorialPiece.empty()) armorialPiece.assign(kBadgeHeroes, 0);
    if (armorialLv.empty()) armorialLv.assign(kBadgeHeroes, std::vector<int>(kBadgeGroups, 0));
    normaliseFixedLists();
}

// The file is outside input: lists indexed by hero id and group keep their fixed sizes.
void UserData::normaliseFixedLists() {
    fitList(armorialPiece, kBadgeHeroes, 0);
    armorialLv.resize(kBadgeHeroes);
    for (auto& groups : armorialLv) fitList(groups, kBadgeGroups, 0);
    fitList(userProps, Sys::PROP_COUNT, 0);
    fitList(wpSelectIndex, kBadgeHeroes, 1);
}

// ---- integrity hash ---------------------------------------------------------------------------

std::string UserData::getHashText() const {
    std::string text = BW_SAVE_HASH_OPENING;
    text += "version:" + std::to_string(version) + ";";
    if (version > 0) {
        text += "uid:" + uid + ";";
        text += "ukey:" + ukey + ";";
        text += "nickname:" + nickname + ";";
        text += "hero:" + std::to_string(curHero ? curHero->id : 0) + ";";
        text += "heros:";
        for (const auto& hero : heros) {
            text += std::to_string(hero->id) + "-" + std::to_string(hero->level) + "-" +
                    std::to_string(hero->exp) + "-" + std::to_string(hero->artifactId) + "-" +
                    std::to_string(hero->secondWeapon) + ",";
            appendPairs(text, hero->skills);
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

std::string UserData::getHash() const { return MD5(getHashText()).md5(); }
