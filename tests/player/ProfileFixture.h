/*
 * Gives a test its own profile environment and the means to check what the profile saved, raised
 * and logged. SetUp clears the profile singleton, points Files at the test's folder, brings up the
 * runtime and installs table rows behind Sys. The profile is created by the first profile() call,
 * so a test can still swap tables or write a save file before it. From then on listen() collects
 * raised events in events_, and a log sink fills logLines_. These are process-wide objects, so a
 * derived fixture has to call the base SetUp and TearDown.
 */
#pragma once
// Shared set-up for the profile tests: small data tables loaded into Sys, a writable folder of
// the test's own, a runtime for events, and a recorder of the events the profile raises.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "support/SingletonSwap.h"

namespace profiletest {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using Tables = std::map<std::string, ValueList>;

// Ids follow the position from 1, so {100, 200, 300} gives level 1 a need of 100 and level 3 a
// need of 300.
inline ValueList heroLevelRows(std::vector<int> upNeedExp) {
    ValueList rows;
    int id = 1;
    for (int exp : upNeedExp) rows.push_back(ValueMap{{"id", id++}, {"upNeedExp", exp}});
    return rows;
}

// Base and step alternate for each attribute: hero(2, 200, 20, 30, 3, 8, 1, 20) has hp 200 with
// step 20, atk 30 with step 3, dfs 8 with step 1 and rateCRI 20.
inline Value hero(int id, int hp, int hpStep, int atk, int atkStep, int dfs, int dfsStep, int cri) {
    return ValueMap{{"id", id},     {"hpBase", hp},       {"hpStep", hpStep}, {"atkBase", atk},
                    {"atkStep", atkStep}, {"dfsBase", dfs}, {"dfsStep", dfsStep}, {"rateCRI", cri}};
}

inline Value skill(int id, int heroId, int atkExtStep) {
    return ValueMap{{"id", id}, {"heroId", heroId}, {"atkExtStep", atkExtStep}};
}

// Five heroes; hero 1 is the worked rating example (100 hp, 10 atk, 5 dfs, 10 % crit, no steps,
// three skills of 2); three level rows [100, 200, 300].
inline Tables defaultTables() {
    Tables t;
    t["sys_heros.xml"] = {hero(1, 100, 0, 10, 0, 5, 0, 10), hero(2, 200, 20, 30, 3, 8, 1, 20),
                          hero(3, 150, 10, 20, 2, 6, 1, 0), hero(4, 120, 5, 15, 1, 4, 0, 5),
                          hero(5, 300, 0, 40, 0, 10, 0, 0)};
    t["sys_herolevels.xml"] = heroLevelRows({100, 200, 300});
    // Skill ids are the hero id times 100 plus a running number. Hero 2 has a fourth skill, and
    // its steps 5 to 8 all differ, so a result that uses the wrong skill shows up in the sum.
    t["sys_skills.xml"] = {skill(101, 1, 2), skill(102, 1, 2), skill(103, 1, 2),
                           skill(201, 2, 5), skill(202, 2, 6), skill(203, 2, 7), skill(204, 2, 8),
                           skill(301, 3, 1), skill(302, 3, 1), skill(303, 3, 1),
                           skill(401, 4, 1), skill(402, 4, 1), skill(403, 4, 1),
                           skill(501, 5, 0), skill(502, 5, 0), skill(503, 5, 0)};
    t["sys_artifacts.xml"] = {
        ValueMap{{"id", 7}, {"atkBase", 20}, {"atkStep", 5}, {"rateCRI", 50}, {"maxLevel", 10}},
        ValueMap{{"id", 8}, {"atkBase", 10}, {"atkStep", 2}, {"rateCRI", 0}, {"maxLevel", 5}}};
    // Both maps share area 1, and the later id has the lower enemy level, so id order and level
    // order disagree.
    t["sys_maps.xml"] = {ValueMap{{"id", 1}, {"areaId", 1}, {"enemyLevel", 5}},
                         ValueMap{{"id", 2}, {"areaId", 1}, {"enemyLevel", 3}}};
    // All rows belong to hero 1. Group 2 has two levels (ids 12 and 13), while groups 1 and 3 have
    // a single one.
    t["sys_wenzhangs.xml"] = {
        ValueMap{{"id", 11}, {"heroId", 1}, {"group", 1}, {"lv", 1}, {"awardType", 6}, {"awardValue", 50}, {"costValue", 4}},
        ValueMap{{"id", 12}, {"heroId", 1}, {"group", 2}, {"lv", 1}, {"awardType", 7}, {"awardValue", 2}, {"costValue", 6}},
        ValueMap{{"id", 13}, {"heroId", 1}, {"group", 2}, {"lv", 2}, {"awardType", 11}, {"awardValue", 1}, {"costValue", 9}},
        ValueMap{{"id", 14}, {"heroId", 1}, {"group", 3}, {"lv", 1}, {"awardType", 10}, {"awardValue", 7}, {"costValue", 9}}};
    return t;
}

// A folder of the test's own below the system's temporary folder, removed afterwards.
class TempDir {
public:
    // Must run while a test is running, because current_test_info() is null otherwise. The process
    // id keeps test processes that run side by side out of each other's folders.
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string("bw_player_") + info->test_suite_name() + "_" + info->name() +
                           "_" + std::to_string(::getpid());
        // Parameterised tests have '/' in their names, which would turn the one folder into nested
        // ones.
        for (char& c : name)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() / name;
        // A run that ended early may have left a folder of the same name; its save files must not
        // be read by this test.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        // The error_code overload reports a failure instead of throwing, since an exception
        // leaving a destructor would end the process.
        std::filesystem::remove_all(path_, ignored);
    }
    // A copy would remove the same folder a second time, while the other object may still be using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The trailing slash lets file() append a bare name.
    std::string str() const { return path_.string() + "/"; }
    std::string file(const std::string& name) const { return str() + name; }

private:
    std::filesystem::path path_;
};

// A missing file reads as an empty string, just like an empty one; use fileExists() to tell them
// apart. Binary mode keeps the bytes as they are.
inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the whole content. The stream closes on return, so a profile created afterwards reads
// the new text. The folder has to exist already.
inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

// Treats chars as a set, in which order and repeats do not matter. Empty text fails, so a missing
// value does not pass as valid.
inline bool allOf(const std::string& text, const char* chars) {
    return !text.empty() && text.find_first_not_of(chars) == std::string::npos;
}
// 32 lowercase hexadecimal digits.
inline bool isDigest(const std::string& text) { return text.size() == 32 && allOf(text, "0123456789abcdef"); }
// "U" and a number from 1000 to 9999.
inline bool isNewNickname(const std::string& text) {
    // The length is checked first, so the indexing stays in range. Excluding a leading zero sets
    // the lower bound: "U1000" passes and "U0999" does not.
    return text.size() == 5 && text[0] == 'U' && text[1] != '0' && allOf(text.substr(1), "0123456789");
}

// The root dictionary of a save file (empty when it does not parse).
inline ValueMap readSave(const std::string& path) {
    Value root;
    if (!engine::plist::parse(readFile(path), root) || !root.isMap()) return {};
    return root.asMap();
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the path change, so a profile left over from earlier does not live on into
        // this test's folder.
        UserData::destroyInstance();
        engine::Files::instance().setWritablePath(dir_.str());
        engine::Runtime::getInstance();
        useTables(defaultTables());
        // Added after the tables are loaded, so logLines_ holds nothing from that step.
        logSink_ = engine::addLogSink([this](const std::string& line) { logLines_.push_back(line); });
        engine::setLogToStderr(false);
    }

    void TearDown() override {
        // The profile goes first, while its tables, runtime and folder still exist.
        UserData::destroyInstance();
        // Files outlives the test, so a hook left in place would also hit the tests that follow.
        engine::Files::instance().setFaultHook(nullptr);
        dropTables();
        engine::Runtime::destroyInstance();
        // The sink captures this and must be gone before the fixture is destroyed.
        engine::removeLogSink(logSink_);
        engine::setLogToStderr(true);
    }

    // Replaces all tables at once. The loader keeps its own copy of the rows and answers an
    // unlisted name with an empty list, so a test can pass just the tables it needs.
    void useTables(Tables tables) {
        dropTables();
        bwtest::installSingleton<Sys>(
            Sys::load([tables = std::move(tables)](const std::string& name) {
                auto it = tables.find(name);
                return it == tables.end() ? ValueList{} : it->second;
            }));
    }
    void dropTables() { bwtest::installSingleton<Sys>(nullptr); }

    UserData* profile() { return UserData::getInstance(); }
    // Saves, forgets and reads the profile back from the file.
    UserData* reload() {
        UserData::destroyInstance();
        return UserData::getInstance();
    }
    std::string mainFile() const { return dir_.file("user.xml"); }

    // Records the profile's events as "name payload", or "name" for those without a payload.
    void listen(const std::vector<std::string>& names) {
        // Events are grouped by payload type, because the callback's signature depends on it. A
        // new profile event has to be entered in one of the two arrays before a test can listen to
        // it.
        static const engine::TypedEvent<int>* const kNumbers[] = {
            &events::kUdcGold,          &events::kUdcGem,         &events::kUdcEp,
            &events::kUdcLollipop,      &events::kUdcIntegral,    &events::kAddIntegral,
            &events::kUdcMedal,         &events::kUdcAddHero,     &events::kUdcHero,
            &events::kUdcTrialHero,     &events::kHeroExp,        &events::kHeroLevel,
            &events::kArtifact,         &events::kUdcChips,       &events::kNodeId,
            &events::kSkillCnt,         &events::kNewbieGuideCnt, &events::kLuckyDrawCnt,
            &events::kFreeLuckyDrawCnt, &events::kSignInCnt,      &events::kOnlineAwardId,
            &events::kAreaAwardId};
        static const engine::TypedEvent<>* const kBare[] = {
            &events::kHeroFight,     &events::kHeroSkill,      &events::kSecondWeapans,
            &events::kArtifactLevel, &events::kFirstOpenGifts, &events::kBuyRevive};
        // Registrations belong to the current runtime's hub: they survive a new profile but not a
        // new runtime. Listening twice to one event records it twice.
        engine::EventHub& hub = *engine::Runtime::getInstance()->getEventHub();
        // The inner lambda is generic so that one matcher serves both arrays. It refers to the
        // caller's string, so it may be used only while that string lives.
        auto named = [](const std::string& name) {
            return [&name](const auto* event) { return name == event->name(); };
        };
        for (const std::string& name : names) {
            auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers), named(name));
            auto bare = std::find_if(std::begin(kBare), std::end(kBare), named(name));
            if (number != std::end(kNumbers)) {
                // The name is captured by copy, since the callback outlives this loop.
                engine::listen(hub, **number, [this, name](int n) {
                    events_.push_back(name + " " + std::to_string(n));
                });
            } else if (bare != std::end(kBare)) {
                engine::listen(hub, **bare, [this, name] { events_.push_back(name); });
            } else {
                // Fails the test but carries on with the remaining names, so a misspelt name does
                // not look like an event that was never raised.
                ADD_FAILURE() << "not an event of the profile: " << name;
            }
        }
    }

    // Counts lines, not occurrences: a line that contains the text twice adds one.
    int countLog(const std::string& part) const {
        int n = 0;
        for (const auto& line : logLines_) n += line.find(part) != std::string::npos;
        return n;
    }

    // Declared first and so destroyed last of these fields, after TearDown has finished with the
    // folder.
    TempDir dir_;
    std::vector<std::string> events_;
    std::vector<std::string> logLines_;
    int logSink_ = 0;
};

}  // namespace profiletest
