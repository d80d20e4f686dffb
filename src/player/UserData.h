#pragma once
// UserData: everything the player owns and has done, for the whole process. Screens and the
// battle read and change the player's state only through it; each visible change raises a
// named custom event. It is read from and written to "user.xml" in the writable folder.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/base/Value.h"

class UserData {
public:
    // One owned (or trial) hero.
    struct HeroData {
        int id = 0;
        int level = 0;
        int exp = 0;
        std::map<int, int> skills;  // skill id → level
        Sys::Hero* sysHero = nullptr;
        int artifactId = 0;
        int secondWeapon = 0;

        // Experience needed to leave the current level; 0 at the top level.
        int getMaxExp() const;
        void addExp(int n);
        // Raises the level by n, at most to the top level.
        void maxLevel(int n);
        // 0 for an unknown skill or another hero's; a skill of this hero without an entry
        // gets the entry 1.
        int getSkillLevel(int skillId);
        bool addSkillLevel(int skillId, int n);
        void openSecondWeapon();
        bool isOpenSecondWeapon() const { return secondWeapon > 0; }
    };

    // Progress of one difficulty.
    struct MapData {
        int difficulty = 0;
        std::map<int, int> mapStar;  // level id → stars
        std::set<int> recvedAwards;

        int getMapStar(int levelId) const;
        void setMapStar(int levelId, int stars) { mapStar[levelId] = stars; }
        bool isAwardRecved(int id) const { return recvedAwards.count(id) > 0; }
        void setAwardRecved(int id) { recvedAwards.insert(id); }
    };

    static UserData* _instance;
    // Created on first use: reads the save file (and registers a new account).
    static UserData* getInstance();
    // Saves and destroys the profile; the next getInstance() reads the file again.
    static void destroyInstance();
    static UserData* peekInstance() { return _instance; }

    // Raises the running battle's hero for a revive award; false when no battle runs. The
    // battle sits above the player's data, so it is registered at start-up.
    using BattleReviver = std::function<bool()>;
    static void setBattleReviver(BattleReviver reviver);

    // ---- heroes ----
    HeroData* getHeroById(int id) const;
    HeroData* addHero(int id, int level, int exp, int artifactId, int secondWeapon);
    void setHero(int id);
    void setTrialHero(int id);
    void removeTrialHero();
    bool isAlreadyTrial(int id) const { return trialHeroIds.count(id) > 0; }
    void addAlreadyTrialHeroId(int id) { trialHeroIds.insert(id); }
    void updateNowHeroOldLv();
    // The trial hero's record when a trial runs, else the selected hero's; may be null.
    HeroData* getActiveHero() const;
    // Id of the active hero record, 0 when there is none.
    int getHeroId() const;
    HeroData* getCurHero() const { return curHero; }
    HeroData* getTrialHero() const { return trialHero.get(); }
    const std::vector<std::unique_ptr<HeroData>>& getHeros() const { return heros; }

    // ---- currencies: sub* refuses an overdraft (false, nothing changed) ----
    void addGold(int n);
    bool subGold(int n);
    void addGem(int n);
    bool subGem(int n);
    void addEP(int n);
    bool subEP(int n);
    void addLollipop(int n);
    bool subLollipop(int n);
    void addIntegral(int n);
    bool subIntegral(int n);
    void addMedal(int n);
    bool subMedal(int n);
    int getGold() const { return gold; }
    int getGem() const { return gem; }
    int getEP() const { return ep; }
    int getLollipop() const { return lollipop; }
    int getIntegral() const { return integral; }
    int getMedal() const { return medal; }

    // ---- items and counters ----
    int getExpBookByType(int type) const;
    void addExpBookByType(int type, int n);
    bool subExpBookByType(int type, int n);
    int getEnergyPackByType(int type) const;
    void addEnergyPackByType(int type, int n);
    bool subEnergyPackByType(int type, int n);
    int getSkillCntByType(int type) const;
    void addSkillCntByType(int type, int n);
    bool subSkillCntByType(int type, int n);
    void clearSkillCntByType(int type);
    int getUserPropCnt(int propType) const;
    void addUserProp(int propType);
    bool subUserProp(int propType);
    void addNewbieGuideCnt(int kind);
    void setNewbieGuideCnt(int value);
    int getNewbieGuideCnt() const { return newbieGuideCnt; }

    void setReceiveLollpopCnt(int v) { receiveLollpopCnt = v; }
    void subReceiveLollpopCnt() { --receiveLollpopCnt; }
    int getReceiveLollpopCnt() const { return receiveLollpopCnt; }
    void setCurrentTime(int v) { currentTime = v; }
    int getCurrentTime() const { return currentTime; }
    void setPassMapCnt(int v) { passMapCnt = v; }
    void addPassMapCnt() { ++passMapCnt; }
    int getPassMapCnt() const { return passMapCnt; }
    void setLuckyDrawCnt(int v) { luckyDrawCnt = v; }
    void addLuckyDrawCnt();
    int getLuckyDrawCnt() const { return luckyDrawCnt; }
    void addFreeLuckyDrawCnt();
    void subFreeLuckyDrawCnt();
    void setFreeLuckyDrawCnt(int v) { freeLuckyDrawCnt = v; }
    int getFreeLuckyDrawCnt() const { return freeLuckyDrawCnt; }
    void addSignInCnt();
    int getSignInCnt() const { return signInCnt; }
    void setIsSignIn(int v) { isSignIn = v; }
    int getIsSignIn() const { return isSignIn; }
    void setIsGetNewSoldier(int v) { isGetNewSoldier = v; }
    int getIsGetNewSoldier() const { return isGetNewSoldier; }
    void setJoyGiftTime(int minutes) { joyGiftTime = minutes * 60; }
    int getJoyGiftTime() const { return joyGiftTime; }
    void setLuckyDrawTime(int minutes) { luckyDrawTime = minutes * 60; }
    int getLuckyDrawTime() const { return luckyDrawTime; }
    int getTotalOnlieTime() const { return onlineTime; }
    int getOnlineDay() const { return onlineDay; }
    bool isGetOnlineAward(int id) const;
    void addOnlineAwardId(int id);
    void clearOnlineAwardIds() { onlineAwardIds.clear(); }
    bool isgetAreaAward(int id) const { return areaAwardIds.count(id) > 0; }
    void addAreaAwardId(int id);
    void getTimeLimitPassAward(int id) { timeLimitPassAward.push_back(id); }
    bool isGetTimeLimitPassAward(int id) const;
    bool isFirstOpenGift(int id) const { return firstOpenGifts.count(id) == 0; }
    void addFirstOpenGifts(int id);
    int getWpSelectIndex(int heroId) const;
    void setWpSelectIndex(int heroId, int group);
    int getNowHeroOldLv() const { return nowHeroOldLv; }

    // Once per second of running game time: the joy-gift and free-draw timers and today's
    // play time.
    void setOnlineTime();

    // ---- level progress ----
    MapData& getMapDataByDifficulty(int difficulty);
    const std::vector<MapData>& getMapData() const { return mapData; }

    // ---- awards: the one entry every reward window uses ----
    void recvAward(int type, int value);

    // ---- artifacts ----
    bool isOwnArtifact(int id) const { return artifacts.count(id) > 0; }
    bool isEnabledArtifact(int id) const { return enabledArtifacts.count(id) > 0; }
    int getEnabledArtifactHeroId(int id) const;
    int getArtifactLevelById(int id) const;
    void addArtifactById(int id);
    bool addArtifactLevelById(int id, int n);
    // heroId 0: the selected hero.
    void setArtifact(int artifactId, int heroId);
    void removeArtifact(int heroId);
    const std::map<int, int>& getArtifacts() const { return artifacts; }
    const std::map<int, int>& getEnabledArtifacts() const { return enabledArtifacts; }

    // ---- badges (hero id and group 1–5) ----
    int getArmorialPieceCntById(int heroId) const;
    bool changeArmoialPieceCntById(int heroId, int delta);
    int getArmorialLv(int heroId, int group) const;
    void addArmorialLv(int heroId, int group);
    bool checkArmorialLv(int heroId) const;

    // ---- lit badge nodes ----
    std::set<int> getWarpatternNodeId(int heroId) const;
    bool isIllumeNode(int nodeId, int heroId) const;
    void addWarpatternNodeId(int nodeId, int heroId);
    int getWarpatternGroupCnt(int heroId) const;
    std::vector<Sys::WarpatternNode*> getWarpatternNodeByGroup(int heroId, int group) const;

    // ---- identity ----
    const std::string& getUid() const { return uid; }
    const std::string& getUkey() const { return ukey; }
    const std::string& getNickname() const { return nickname; }
    const std::string& getSavePath() const { return savePath; }
    int getVersion() const { return version; }

    // ---- save file ----
    // Writes "user.xml" crash-safely; false (and "user.xml" untouched) when any step failed.
    bool saveData();
    // Asks for one save at the start of the next frame, for changes made by a button or a
    // window; however often it is called in a frame, the profile is written once (and not
    // at all when saveData has run in between). Saves at once when no frame loop runs.
    void saveSoon();
    bool isSaveQueued() const { return saveQueued_; }
    void loadData();
    // The repair pass run after every load and for a new profile.
    void initData();
    std::string getHash() const;
    // The text whose MD5 is the hash.
    std::string getHashText() const;
    // The whole profile as the save file's root dictionary.
    engine::ValueMap toValueMap() const;
    // Sends the account registration (nothing when no account server is configured).
    void initUid();
    // Applies a registration reply body; true when it carried a usable uid and ukey.
    bool applyRegistrationReply(const std::string& body);
    // Whole-request limit of the registration, seconds (the connect limit is 3 s).
    static double registrationTimeout;
    // Saves asked of the profile since the process started.
    int getSaveCount() const { return saveCount_; }

    // Saved under "firstEnterMapSelectTime".
    static int firstEnterMapSelectTime;

private:
    UserData();
    ~UserData();
    UserData(const UserData&) = delete;
    UserData& operator=(const UserData&) = delete;

    void readFrom(const engine::ValueMap& root);
    void normaliseFixedLists();
    // The "hero" of the file: the selected hero, else the kept record selected when read.
    int savedHeroId() const;

    std::string savePath;
    int version = 1;
    std::string uid;
    std::string ukey;
    std::string nickname;
    HeroData* curHero = nullptr;
    std::vector<std::unique_ptr<HeroData>> heros;
    std::unique_ptr<HeroData> trialHero;
    std::set<int> trialHeroIds;
    std::map<int, int> artifacts;
    std::map<int, int> enabledArtifacts;
    int gold = 0, gem = 0, ep = 0, lollipop = 0;
    std::vector<int> armorialPiece;
    std::vector<std::vector<int>> armorialLv;
    int integral = 0;
    int medal = 0;
    std::map<int, int> expBooks;
    std::map<int, int> energyPacks;
    std::vector<MapData> mapData;
    std::map<int, std::set<int>> warpatternNodeId;
    std::set<int> areaAwardIds;
    int newbieGuideCnt = 1010;
    int receiveLollpopCnt = 0;
    int currentTime = 0;
    int passMapCnt = 0;
    int luckyDrawCnt = 0;
    int freeLuckyDrawCnt = 0;
    int signInCnt = 0;
    int isSignIn = 0;
    int isGetNewSoldier = 0;
    int onlineTime = 0;
    int onlineDay = 0;
    std::vector<int> onlineAwardIds;
    std::vector<int> userProps;
    std::map<int, int> skillCnts;
    int nowHeroOldLv = 0;
    std::vector<int> timeLimitPassAward;
    int joyGiftTime = 0;
    int luckyDrawTime = -1;
    std::set<int> firstOpenGifts;
    std::vector<int> wpSelectIndex;

    // Stands in for curHero until a hero is selected; never part of `heros`.
    std::unique_ptr<HeroData> emptyHero_;
    // Owned-hero records of the file whose ids the tables do not know, as read (texts made
    // XML-safe); written after the known ones. keptHeroId_: "hero" when it names one of them.
    engine::ValueList keptHeroes_;
    int keptHeroId_ = 0;
    int saveCount_ = 0;
    bool saveQueued_ = false;
    bool registering_ = false;
};
