// The save file: a new profile, the keys and their round trip, the hash text, the crash-safe
// write under injected faults, and recovery from broken or missing copies.

#include <string>
#include <vector>

#include "common/MD5.h"
#include "player/ProfileFixture.h"

namespace {

using namespace profiletest;
using engine::Files;

// Checks how UserData is written to disk and read back, through the main file and its ".tmp",
// ".bak" and ".bad" neighbours. profile() loads or creates the profile, and destroyInstance()
// saves it before dropping it, so tests that prepare files by hand do so after destroying the
// instance. A save writes a complete ".tmp", renames the main file to ".bak", then renames ".tmp"
// to the main file. The fault tests break single steps of that chain through a hook in Files, and
// the recovery tests start from the file states such breaks can leave.
class SaveFileTest : public ProfileTest {};

TEST_F(SaveFileTest, NewProfileIsRepairedAndWrittenAtOnce) {
    UserData* p = profile();
    EXPECT_EQ(p->getVersion(), 1);
    EXPECT_EQ(p->getNewbieGuideCnt(), 1010);
    EXPECT_TRUE(isNewNickname(p->getNickname())) << p->getNickname();
    EXPECT_EQ(p->getHeroId(), 0);
    // No saveData() was called: creating the profile has already written the file.
    ASSERT_TRUE(fileExists(mainFile()));
    ValueMap root = readSave(mainFile());
    EXPECT_EQ(root["version"].asInt(), 1);
    EXPECT_EQ(root["newbieGuideCnt"].asInt(), 1010);
    // Reads the raw file, which shows that the default lists are stored at full length and not
    // just filled in when they are loaded.
    EXPECT_EQ(root["userProps"], Value(ValueList{0, 0, 0, 0, 0}));
    EXPECT_EQ(root["wpSelectIndex"], Value(ValueList{1, 1, 1, 1, 1}));
    EXPECT_EQ(root["armorialPiece"], Value(ValueList{0, 0, 0, 0, 0}));
    ValueList fiveZeros{0, 0, 0, 0, 0};
    EXPECT_EQ(root["armorialLv"], Value(ValueList(5, Value(fiveZeros))));
    ValueMap emptyNodes;
    // The node lists are keyed "1" to "5", and a key is present even when its list is empty.
    for (int h = 1; h <= 5; ++h) emptyNodes[std::to_string(h)] = ValueList{};
    EXPECT_EQ(root["warpatternNodeId"], Value(emptyNodes));
    EXPECT_TRUE(isDigest(root["hash"].asString()));
    EXPECT_EQ(root["hash"].asString(), p->getHash());
    // No account server is configured in tests: nothing is sent, and that is said once.
    EXPECT_EQ(countLog("no account server"), 1);
}

TEST_F(SaveFileTest, TwoSavesKeepTheOlderAsBackupAndLeaveNoTemporaryFile) {
    UserData* p = profile();
    p->addGold(10);
    ASSERT_TRUE(p->saveData());
    p->addGold(5);
    ASSERT_TRUE(p->saveData());
    EXPECT_EQ(readSave(mainFile())["gold"].asInt(), 15);
    // The first save stored 10 and the second 15, so the file with 10 has moved to the backup.
    EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 10);
    EXPECT_FALSE(fileExists(mainFile() + ".tmp"));
    // Looks through the whole folder, because a leftover ".part" file could have a name the test
    // does not know.
    for (const auto& entry : std::filesystem::directory_iterator(dir_.str()))
        EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos) << entry.path();
}

TEST_F(SaveFileTest, EveryFieldComesBackAfterAReload) {
    UserData* p = profile();
    p->applyRegistrationReply(R"({"code":0,"uid":"u77","ukey":"k88"})");
    UserData::HeroData* h3 = p->addHero(3, 5, 40, 0, 1);
    ASSERT_NE(h3, nullptr);
    h3->skills = {{301, 2}, {302, 1}};
    p->addHero(1, 2, 10, 0, 0);
    p->setHero(3);
    p->addGold(100);
    p->addGem(20);
    p->addEP(30);
    p->addLollipop(4);
    p->addIntegral(9);
    p->addMedal(2);
    p->addExpBookByType(12, 3);
    p->addEnergyPackByType(16, 2);
    p->addSkillCntByType(3, 7);
    p->addUserProp(2);
    p->getMapDataByDifficulty(1).setMapStar(101, 3);
    p->getMapDataByDifficulty(0).setAwardRecved(5);
    p->addAreaAwardId(42);
    p->addAlreadyTrialHeroId(4);
    p->addOnlineAwardId(8);
    p->getTimeLimitPassAward(6);
    p->addFirstOpenGifts(14);
    p->addArtifactById(7);
    // Links both sides: hero 3 gets artifactId 7, and artifact 7 reports hero 3. Both are checked
    // after the reload.
    p->setArtifact(7, 3);
    p->changeArmoialPieceCntById(2, 11);
    p->addArmorialLv(2, 4);
    p->setWpSelectIndex(2, 3);
    p->addWarpatternNodeId(11, 1);
    p->setJoyGiftTime(2);
    p->setNewbieGuideCnt(2030);
    UserData::firstEnterMapSelectTime = 12345;
    // One hash comparison covers the fields in the hash text. User props, armorial pieces and
    // levels, wpSelectIndex and the time-limit award are not part of that text, so their separate
    // checks below are the ones that protect them.
    const std::string hash = p->getHash();

    UserData* q = reload();
    EXPECT_EQ(q->getHash(), hash);
    EXPECT_EQ(q->getUid(), "u77");
    EXPECT_EQ(q->getHeroId(), 3);
    ASSERT_NE(q->getHeroById(3), nullptr);
    EXPECT_EQ(q->getHeroById(3)->skills, (std::map<int, int>{{301, 2}, {302, 1}}));
    EXPECT_EQ(q->getHeroById(3)->artifactId, 7);
    EXPECT_EQ(q->getHeros().size(), 2u);
    EXPECT_EQ(q->getGold(), 100);
    EXPECT_EQ(q->getSkillCntByType(3), 7);
    EXPECT_EQ(q->getUserPropCnt(2), 1);
    EXPECT_EQ(q->getMapDataByDifficulty(1).getMapStar(101), 3);
    EXPECT_TRUE(q->getMapDataByDifficulty(0).isAwardRecved(5));
    EXPECT_TRUE(q->isgetAreaAward(42));
    EXPECT_TRUE(q->isAlreadyTrial(4));
    EXPECT_TRUE(q->isGetTimeLimitPassAward(6));
    // The sense is inverted: once gift 14 has been recorded, this answers false.
    EXPECT_FALSE(q->isFirstOpenGift(14));
    EXPECT_EQ(q->getEnabledArtifactHeroId(7), 3);
    EXPECT_EQ(q->getArmorialPieceCntById(2), 11);
    EXPECT_EQ(q->getArmorialLv(2, 4), 1);
    EXPECT_EQ(q->getWpSelectIndex(2), 3);
    EXPECT_TRUE(q->isIllumeNode(11, 1));
    // The setter multiplies by 60: 2 went in and 120 comes out.
    EXPECT_EQ(q->getJoyGiftTime(), 120);
    EXPECT_EQ(q->getNewbieGuideCnt(), 2030);
    EXPECT_EQ(UserData::firstEnterMapSelectTime, 12345);
    // A static field would carry the value into later tests.
    UserData::firstEnterMapSelectTime = 0;
}

// The hash text of a fixed profile, pinned in full between the configured phrases.
TEST_F(SaveFileTest, HashTextOfAFixedProfile) {
    UserData* p = profile();
    p->applyRegistrationReply(R"({"code":0,"uid":"1001","ukey":"abc"})");
    // These arguments show up in the expected text as 3-5-40-8-1, where the 8 is the artifact
    // given to hero 3 further down.
    UserData::HeroData* h = p->addHero(3, 5, 40, 0, 1);
    // Given out of order on purpose: the text must list 301 before 302. Map stars 12 and 11 and
    // area awards 9 and 2 are sorted in the same way, but online awards 5 and 3 keep the order in
    // which they were added.
    h->skills = {{302, 1}, {301, 2}};
    p->setHero(3);
    p->addGold(7);
    p->getMapDataByDifficulty(0).setMapStar(12, 2);
    p->getMapDataByDifficulty(0).setMapStar(11, 3);
    p->getMapDataByDifficulty(0).setAwardRecved(4);
    // Difficulty 1 is asked for and left empty, so that the text includes a section without
    // entries: mapData1:mapStar:recvedAwards:;
    p->getMapDataByDifficulty(1);
    p->addAreaAwardId(9);
    p->addAreaAwardId(2);
    p->addExpBookByType(13, 1);
    p->addSkillCntByType(1, 2);
    p->addOnlineAwardId(5);
    p->addOnlineAwardId(3);
    p->addArtifactById(8);
    p->setArtifact(8, 3);
    p->addFirstOpenGifts(14);
    // Fixes the value that ends the text as luckyDrawTime:0.
    p->setLuckyDrawTime(0);
    // The nickname is drawn anew for each profile, so it is spliced into the expected text.
    const std::string nickname = p->getNickname();
    // Changing a label, a separator or the order of the sections changes the digest, so it must be
    // done here and in getHashText() together. Entries end with a comma, even the last one before
    // the semicolon.
    const std::string expected =
        std::string(BW_SAVE_HASH_OPENING) + "version:1;uid:1001;ukey:abc;nickname:" + nickname +
        ";hero:3;heros:3-5-40-8-1,301-2,302-1,;gold:7;gem:0;ep:0;"
        "mapData0:mapStar:11-3,12-2,recvedAwards:4,;mapData1:mapStar:recvedAwards:;"
        "warpatternNodeIds:;areaAwardIds:2,9,;trialHeroIds:;expBooks:13-1,;energyPacks:;"
        "newbieGuideCnt:1010;skillCnts:1-2,;onlineAwardIds:5,3,;enabledArtifacts:8-3,;"
        "artifacts:8-1,;firstOpenGifts:14,;lollipop:0;receiveLollpopCnt:0;currentTime:0;"
        "passMapCnt:0;luckyDrawCnt:0;freeLuckyDrawCnt:0;signInCnt:0;isSignIn:0;integral:0;"
        "onlineTime:0;onlineDay:0;medal:0;joyGiftTime:0;luckyDrawTime:0;" +
        BW_SAVE_HASH_CLOSING;
    EXPECT_EQ(p->getHashText(), expected);
    EXPECT_EQ(p->getHash(), MD5(expected).md5());
    EXPECT_EQ(std::string(BW_SAVE_HASH_OPENING).size(), 62u);
    EXPECT_EQ(std::string(BW_SAVE_HASH_CLOSING).size(), 21u);
    // The leading blank belongs to the hashed text; trimming the phrase would change the digest.
    EXPECT_EQ(BW_SAVE_HASH_CLOSING[0], ' ');
    ASSERT_TRUE(p->saveData());
    // Saving must not alter a hashed field, or the stored digest would differ from the one
    // computed before.
    EXPECT_EQ(readSave(mainFile())["hash"].asString(), MD5(expected).md5());
}

TEST_F(SaveFileTest, EmptySectionsKeepTheirLabelAndSemicolon) {
    const std::string text = profile()->getHashText();
    // A section dropped for being empty would change the hash text of a new profile.
    for (const char* section : {"areaAwardIds:;", "trialHeroIds:;", "expBooks:;", "energyPacks:;",
                                "skillCnts:;", "onlineAwardIds:;", "enabledArtifacts:;",
                                "artifacts:;", "firstOpenGifts:;", "heros:;"})
        EXPECT_NE(text.find(section), std::string::npos) << section;
}

// Files written by hand, read by a fresh profile.
struct LoadCase {
    const char* name;
    // Becomes the main file as it stands, without a hash entry; loading does not depend on one.
    ValueMap root;
    // Runs on the profile just loaded from root, after the repairs that loading makes.
    std::function<void(UserData*)> check;
};

TEST_F(SaveFileTest, LoadingHandWrittenFiles) {
    std::vector<LoadCase> cases = {
        {"version 0 loads nothing but is repaired",
         ValueMap{{"version", 0}, {"gold", 50}, {"uid", "x"}},
         [](UserData* p) {
             // Version 0 counts as no profile, so the stored gold and uid are dropped and the
             // defaults of a new profile take their place.
             EXPECT_EQ(p->getGold(), 0);
             EXPECT_EQ(p->getUid(), "");
             EXPECT_EQ(p->getVersion(), 1);
             EXPECT_EQ(p->getWpSelectIndex(3), 1);
             EXPECT_EQ(p->getNewbieGuideCnt(), 1010);
         }},
        {"integer keys come back as integers",
         ValueMap{{"version", 1}, {"skillCnts", ValueMap{{"3", 2}}}, {"expBooks", ValueMap{{"14", 6}}}},
         [](UserData* p) {
             EXPECT_EQ(p->getSkillCntByType(3), 2);
             EXPECT_EQ(p->getExpBookByType(14), 6);
         }},
        {"wrong-typed containers are skipped",
         ValueMap{{"version", 1}, {"heros", "not a list"}, {"hero", 1}, {"areaAwardIds", 5}, {"gold", "12"}},
         [](UserData* p) {
             EXPECT_TRUE(p->getHeros().empty());
             // Hero 1 was selected, but no hero list could be read, so the selection falls back to
             // 0 rather than naming a hero the profile does not own.
             EXPECT_EQ(p->getHeroId(), 0);
             EXPECT_FALSE(p->isgetAreaAward(5));
             // A number stored as text is still converted; what gets skipped is a container of the
             // wrong type.
             EXPECT_EQ(p->getGold(), 12);
         }},
        {"heroes missing from the tables are skipped",
         ValueMap{{"version", 1},
                  {"heros", ValueList{ValueMap{{"id", 99}, {"level", 3}}, ValueMap{{"id", 2}, {"level", 4}}}},
                  {"hero", 2}},
         [](UserData* p) {
             // Hero 99 is not in the tables and is dropped, while hero 2 behind it is still read.
             EXPECT_EQ(p->getHeros().size(), 1u);
             EXPECT_EQ(p->getHeroId(), 2);
             EXPECT_EQ(p->getNowHeroOldLv(), 4);
         }},
        {"fixed-size lists are padded or cut",
         ValueMap{{"version", 1},
                  {"armorialPiece", ValueList{1, 2, 3}},
                  {"armorialLv", ValueList{ValueList{1, 2}, ValueList{1, 1, 1, 1, 1, 1, 1}}},
                  {"userProps", ValueList{1, 2, 3, 4, 5, 6, 7}},
                  {"wpSelectIndex", ValueList{4, 2}}},
         [](UserData* p) {
             // Ids here start at 1, so id 3 is the third stored piece and id 5 falls into the
             // padding.
             EXPECT_EQ(p->getArmorialPieceCntById(3), 3);
             EXPECT_EQ(p->getArmorialPieceCntById(5), 0);
             // The padded place must be usable and not merely read as 0.
             EXPECT_TRUE(p->changeArmoialPieceCntById(5, 2));
             // Row and column also start at 1. The first row had two levels and is padded to five,
             // and the missing rows 3 to 5 are filled with zeros.
             EXPECT_EQ(p->getArmorialLv(1, 2), 2);
             EXPECT_EQ(p->getArmorialLv(1, 5), 0);
             EXPECT_EQ(p->getArmorialLv(5, 5), 0);
             p->addArmorialLv(5, 5);
             EXPECT_EQ(p->getArmorialLv(5, 5), 1);
             // User props count from 0, unlike the armorial lists: index 4 is the fifth entry, the
             // last one kept of the seven.
             EXPECT_EQ(p->getUserPropCnt(4), 5);
             EXPECT_EQ(p->getWpSelectIndex(1), 4);
             // The padding of this list is 1, not 0.
             EXPECT_EQ(p->getWpSelectIndex(5), 1);
             ValueMap saved = p->toValueMap();
             EXPECT_EQ(saved["armorialPiece"].asList().size(), 5u);
             EXPECT_EQ(saved["userProps"].asList().size(), 5u);
             // The second row was stored with seven levels and is cut to five.
             EXPECT_EQ(saved["armorialLv"].asList()[1].asList().size(), 5u);
         }},
        {"a negative joy-gift time becomes 480",
         ValueMap{{"version", 1}, {"joyGiftTime", -3}},
         [](UserData* p) { EXPECT_EQ(p->getJoyGiftTime(), 480); }},
    };
    for (LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // This order matters: destroying the previous case's profile writes the main file, so the
        // handmade file must come later or it would be overwritten. The backup goes too, so that a
        // case cannot be rescued by the one before it.
        UserData::destroyInstance();
        std::filesystem::remove(mainFile() + ".bak");
        writeFile(mainFile(), engine::plist::serialize(Value(c.root)));
        c.check(profile());
    }
}

// ---- the crash-safe write ----

TEST_F(SaveFileTest, AFailedStepLeavesTheProfileFileAsItWas) {
    struct Fault {
        const char* name;
        Files::Op op;
        std::string suffix;  // the file the fault hits
    };
    // The steps appear in the order a save takes them. After a failure at one of them the old main
    // file and backup must both still be in place.
    const Fault faults[] = {
        {"open of the temporary copy", Files::Op::Open, ".tmp"},
        {"write of the temporary copy", Files::Op::Write, ".tmp"},
        {"fsync of the temporary copy", Files::Op::Fsync, ".tmp"},
        {"rename into the temporary copy", Files::Op::Rename, ".tmp"},
        {"folder sync after the temporary copy", Files::Op::FsyncDir, ""},
        {"rename of the main file to the backup", Files::Op::Rename, ""},
    };
    // Two saves are made so that a backup exists as well: the main file holds gold 2 and the
    // backup gold 1 before the first fault.
    UserData* p = profile();
    p->addGold(1);
    ASSERT_TRUE(p->saveData());
    p->addGold(1);
    ASSERT_TRUE(p->saveData());
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        const std::string before = readFile(mainFile());
        const std::string backupBefore = readFile(mainFile() + ".bak");
        // The folder is reported to the hook without its trailing slash, so the last character of
        // dir_.str() is cut off to match.
        const std::string target = f.op == Files::Op::FsyncDir ? dir_.str().substr(0, dir_.str().size() - 1)
                                                                : mainFile() + f.suffix;
        bool hit = false;
        Files::instance().setFaultHook([&](Files::Op op, const std::string& path) {
            // The fault strikes once, so the cleaning up and putting back that follow it are not
            // disturbed.
            if (op != f.op || path != target || hit) return false;
            hit = true;
            return true;
        });
        // Changes the profile, so that a save which slipped through would show up as a different
        // file.
        p->addGold(100);
        EXPECT_FALSE(p->saveData());
        // The hook refers to variables of this pass of the loop, so it has to be removed before
        // they go out of scope.
        Files::instance().setFaultHook(nullptr);
        // Without this, a step that is no longer performed would look like one that failed
        // properly.
        EXPECT_TRUE(hit);
        EXPECT_EQ(readFile(mainFile()), before);
        EXPECT_EQ(readFile(mainFile() + ".bak"), backupBefore);
        EXPECT_FALSE(fileExists(mainFile() + ".tmp"));
        EXPECT_GE(countLog("UserData: save failed"), 1);
    }
}

// The last rename fails after the main file already became the backup: the main file is put
// back, so the profile file is still the previous one.
TEST_F(SaveFileTest, AFailedInstallPutsThePreviousFileBack) {
    UserData* p = profile();
    p->addGold(3);
    ASSERT_TRUE(p->saveData());
    const std::string before = readFile(mainFile());
    // The durable write's own rename into ".tmp" goes through; the install is the second.
    int renames = 0;
    Files::instance().setFaultHook([&](Files::Op op, const std::string& path) {
        if (op != Files::Op::Rename || path != mainFile() + ".tmp") return false;
        // The first matching rename brings the finished copy to ".tmp" and passes. The second
        // moves ".tmp" to the main file and fails, at a moment when the main file has already
        // become the backup.
        return ++renames == 2;
    });
    p->addGold(4);
    EXPECT_FALSE(p->saveData());
    Files::instance().setFaultHook(nullptr);
    // The file went to ".bak" and back again, with the same bytes.
    EXPECT_EQ(readFile(mainFile()), before);
    EXPECT_FALSE(fileExists(mainFile() + ".tmp"));
    // And the next save works normally.
    EXPECT_TRUE(p->saveData());
    // The failed save took nothing from the profile in memory: 3 from before plus the 4 added make
    // 7.
    EXPECT_EQ(readSave(mainFile())["gold"].asInt(), 7);
}

// ---- recovery ----

TEST_F(SaveFileTest, BrokenMainFileRestoresTheBackupAndIsMovedAside) {
    // The damages range from a file that cannot be parsed to one that can: the last is a valid
    // plist whose root is a list and not a dictionary.
    const struct {
        const char* name;
        std::function<std::string(const std::string&)> damage;
    } damages[] = {
        {"truncated", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
        {"zero-length", [](const std::string&) { return std::string(); }},
        {"garbage", [](const std::string&) { return std::string("\x01\x02 not a plist <<<"); }},
        {"an array root", [](const std::string&) { return engine::plist::serialize(Value(ValueList{1})); }},
    };
    for (const auto& d : damages) {
        SCOPED_TRACE(d.name);
        UserData::destroyInstance();
        // Comes after the instance is destroyed, as that writes files again. The ".bad" copy goes
        // as well, so the one checked below belongs to this pass.
        for (const char* suffix : {"", ".bak", ".tmp", ".bad"}) std::filesystem::remove(mainFile() + suffix);
        UserData* p = profile();
        p->addGold(40);
        ASSERT_TRUE(p->saveData());  // the backup holds gold 40 after the next save
        p->addGold(2);
        UserData::destroyInstance();  // main file: gold 42
        const std::string good = readFile(mainFile());
        writeFile(mainFile(), d.damage(good));
        const std::string broken = readFile(mainFile());

        UserData* q = profile();
        // The 2 gold added last were in the broken file only, so the profile goes back to the 40
        // of the backup.
        EXPECT_EQ(q->getGold(), 40);
        EXPECT_EQ(readSave(mainFile())["gold"].asInt(), 40);
        EXPECT_EQ(readFile(mainFile() + ".bad"), broken);
        // Restoring puts the backup's content into the main file and leaves the backup usable, so
        // a second accident at this point would still find a good copy.
        EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 40);
        // Later saves rotate the restored file, never the broken one.
        q->addGold(1);
        ASSERT_TRUE(q->saveData());
        // The main file now holds 41, and the backup is the restored file with 40, not the damaged
        // one.
        EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 40);
    }
}

TEST_F(SaveFileTest, MissingMainFilePrefersTheTemporaryCopyToTheBackup) {
    UserData* p = profile();
    p->addGold(5);
    ASSERT_TRUE(p->saveData());
    p->addGold(5);
    UserData::destroyInstance();  // main: 10, backup: 5
    // A crash between the two renames: the complete new copy is still ".tmp".
    std::filesystem::rename(mainFile(), mainFile() + ".tmp");
    // The temporary copy has the later state, 10, while the backup would give back 5.
    EXPECT_EQ(profile()->getGold(), 10);
    EXPECT_EQ(readSave(mainFile())["gold"].asInt(), 10);
    EXPECT_FALSE(fileExists(mainFile() + ".tmp"));
    // Bringing back the temporary copy does not rotate the files, so the older backup stays.
    EXPECT_EQ(readSave(mainFile() + ".bak")["gold"].asInt(), 5);
}

TEST_F(SaveFileTest, BackupAloneIsRestoredAsTheMainFile) {
    UserData* p = profile();
    p->addGem(9);
    UserData::destroyInstance();
    // The rename replaces the backup left by the earlier save, so the gem count of 9 exists in
    // this one file.
    std::filesystem::rename(mainFile(), mainFile() + ".bak");
    EXPECT_EQ(profile()->getGem(), 9);
    EXPECT_EQ(readSave(mainFile())["gem"].asInt(), 9);
    EXPECT_GE(countLog("restored from"), 1);
}

TEST_F(SaveFileTest, NoUsableCopyStartsANewProfile) {
    // Neither copy can be loaded: the main file is not a plist and the backup has zero length.
    writeFile(mainFile(), "junk");
    writeFile(mainFile() + ".bak", "");
    UserData* p = profile();
    EXPECT_EQ(p->getGold(), 0);
    EXPECT_EQ(p->getNewbieGuideCnt(), 1010);
    EXPECT_EQ(readSave(mainFile())["version"].asInt(), 1);
    // The unreadable file is set aside before the new profile takes its place, so its content is
    // not lost.
    EXPECT_EQ(readFile(mainFile() + ".bad"), "junk");
}

}  // namespace
