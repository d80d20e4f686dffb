/*
 * Declares a reference-counted store that reads game data through a file source, keeps the records
 * in typed tables and answers look-ups by id, by owner or by whole list. Loading fills the tables
 * first and then links actions to their segments, so those two record types can be followed by
 * pointer, while most other relations stay plain numbers that the caller passes to another
 * look-up. Tables are either plain vectors or a Keyed pair of hash map and ordered list. The
 * providers that give hero 0 a meaning are static, so separately loaded instances share them with
 * the game's own one.
 */
#pragma once
// Sys: every static game table, read once from the 35 data files and kept for the whole run.
// Records are plain structures owned by Sys; everybody else holds plain pointers to them.
// A look-up that finds nothing answers null (or an empty vector, or the documented value).

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

// The look-ups are const but hand out non-const pointers, so a write through one changes the
// record for everybody who holds it. Pointers and list references stay valid only as long as the
// instance they came from; with an instance made by load, that ends when its last reference is
// released.
class Sys : public engine::Ref {
public:
    // ---- combat tables --------------------------------------------------------------------

    struct Hero {
        // The initialisers here and in the other records give each number a defined value as soon
        // as a record is created. Without them a field that is not filled in afterwards would hold
        // an indeterminate value; the strings start empty by themselves.
        int id = 0;
        std::string name;
        int model = 0;
        int hpBase = 0, hpStep = 0;
        int atkBase = 0, atkStep = 0;
        int dfsBase = 0, dfsStep = 0;
        int rateCRI = 0;
        int attack = 0;
    };

    struct Artifact {
        int id = 0;
        std::string name;
        int model = 0;
        int atkBase = 0, atkStep = 0;
        int rateCRI = 0;
        int skillId = 0;
        int proper = 0;
        int needLevel = 0;
        int quality = 0;
        int maxLevel = 0;
        float atkBuff = 0;
        int attack = 0;
        int costBase = 0, costStep = 0;
        int costDiamond = 0;
    };

    struct Monster {
        int id = 0;
        std::string name;
        int model = 0;
        float modelScale = 0;
        int speed = 0;
        int hpBase = 0;
        int nonAttack = 0;
        int hpStep = 0;
        int atkBase = 0, atkStep = 0;
        int dfsBase = 0, dfsStep = 0;
        int rateCRI = 0;
        int rankSkipPlayHurt = 0;
        int attack = 0;
        int cdTime = 0;
        int ai = 0;
        int hpSegCnt = 0;
        int type = 0;
        int monsterType = 0;
    };

    struct Model {
        int id = 0;
        int width = 0, height = 0;
        int remoteOffsetX = 0, remoteOffsetY = 0;
        int s_width = 0, s_height = 0;
        int s_x = 0, s_y = 0;
    };

    // Declared ahead because Action and ActionSeg point at each other; a pointer member needs only
    // the name, not the full structure.
    struct ActionSeg;

    // startSeg is the number of a segment and firstSeg the pointer form, null until linking. For
    // getFirstAttackRange, take a chain of three segments: no damage with reach 80, damage with
    // reach 0, damage with reach 120. The answer is 120, since the first two each miss one
    // condition. If the last one had no reach and led back to the first, the walk would end there
    // with 0.
    struct Action {
        int id = 0;
        int startSeg = 0;
        ActionSeg* firstSeg = nullptr;

        // The reach of the first segment of the chain that deals damage and has a reach;
        // 0 when none does. Stops at a segment already visited.
        int getFirstAttackRange() const;
    };

    struct ActionSeg {
        int id = 0;
        // Room for one action only: when the chains of two actions run through the same segment,
        // this can name just one of them.
        Action* ownerAction = nullptr;
        std::string playAct;
        bool isAbsDfs = false;
        int isBidir = 0;
        int isVisible = 0;
        int attackRange = 0;
        int attackHeight = 0;
        int moveDist = 0;
        float moveTime = 0;
        std::string playTargetHurtEffect;
        std::string effect;
        int effectPos = 0;
        float duration = 0;
        float attackInterval = 0;
        int loopCnt = 0;
        int nextActionSeg = 0;
        // Pointer form of nextActionSeg, null at the end of a chain. Chains may loop, so a walk
        // along nextSeg needs its own check for segments already visited, or it may not end.
        ActionSeg* nextSeg = nullptr;
        bool turnAtBegin = false, turnAtEnd = false;
        float atkRate = 0;
        int atkExt = 0;
        int castEffectId = 0;
        std::vector<int> rangedAttack;
        float rangedFre_1 = 0, rangedFre_2 = 0;
        std::vector<int> trackAttack;
        float trackFre_1 = 0, trackFre_2 = 0;
        std::vector<int> laserAttack;
        float laserFre_1 = 0, laserFre_2 = 0;
        int buff = 0;
        std::string sound;
        int shake = 0;
    };

    struct CastEffect {
        int id = 0;
        float sceneScaleSpeed = 0;
        float medelScaleSpeed = 0;
        float modelFocusingX = 0, modelFocusingY = 0;
    };

    struct WeatherInfo {
        int id = 0;
        float time = 0;
        int r = 0, g = 0, b = 0, a = 0;
        int weather = 0;
    };

    struct RemoteAttack {
        int id = 0;
        std::string model;
        int speed = 0;
        int speedDown = 0;
        int speedDownA = 0;
        int xplRange = 0;
        int hitEffects = 0;
        bool moveThrough = false;
        int attackCnt = 0;
        float attackRatio = 0;
        int offsetx = 0, offsety = 0;
        int delivery = 0;
        float delayLaunch = 0;
        float delayFloat = 0;
        int width = 0, height = 0;
        float angle = 0;
        int audioId = 0;
    };

    struct Buff {
        // The slot a buff occupies on an actor.
        enum Type { HOLD = 0, STUN = 1, REDUCE_DAMAGE = 2, SHIELD = 3 };
        int id = 0;
        // A plain int and not the enum, so the compiler does not hold it to 0 to 3. Code that uses
        // it as an index or in a switch has to deal with other numbers itself.
        int type = 0;
        int val = 0;
        int duration = 0;
        // Read from its own key: a layout named after the duration never ships.
        std::string effectLayout;
    };

    struct MonsterAI {
        int id = 0;
        bool behindTarget = false;
    };

    // One index can run over dataV, dataH and dataA together because they end up equally long.
    // Lists read with 4, 2 and 1 entries, for example, need at least 2 and 3 zeros added to the
    // shorter two; without them that shared index would run past their ends.
    struct Shake {
        int id = 0;
        // Padded with zeros to the same length after reading.
        std::vector<int> dataV, dataH, dataA;
        bool needHit = false;
    };

    struct StoryDialog {
        int id = 0;
        int side = 0;
        std::string avatar;
        std::string name;
        std::string text;
        // Only a number, with no linked pointer beside it as in ActionSeg; the record it names has
        // to be fetched with getDialogById, which gives null when there is none.
        int next = 0;
    };

    struct Skill {
        int id = 0;
        std::string name;
        std::string desc;
        int heroId = 0;
        int monsterId = 0;
        float atkRateBase = 0, atkRateStep = 0;
        int atkExtBase = 0, atkExtStep = 0;
        int actionId = 0;
        int cdTime = 0;
        int upgradeCostBase = 0, upgradeCostStep = 0;
        int attackCnt = 0;
    };

    struct HeroLevel {
        int id = 0;
        int upNeedExp = 0;
    };

    // One spawn row; reference-counted, created retained and released by Sys.
    class MapSegSpawn : public engine::Ref {
    public:
        // The only record type here that carries a reference count. It is therefore let go by a
        // release, not by a delete, and the same row is reachable both from the flat spawn list
        // and from the spawns of its map.
        MapSegSpawn() = default;
        int mapId = 0;
        int waveId = 0;
        int weatherId = 0;
        int id = 0;
        float delay = 0;
        engine::Vec2 birthpoint;
        engine::Vec2 enter;
        float enterroad = 0;
        float enterspeed = 0;  // <= 0 becomes 1.0
        float stay = 0;        // < 0 becomes 0
        engine::Vec2 out;
        float outroad = 0;
        // Differs from enterspeed at exactly 0: a row with 0 in both ends up with enterspeed 1.0
        // and outspeed 0. Anything that divides by outspeed has to handle zero, while enterspeed
        // is positive after loading.
        float outspeed = 0;  // < 0 becomes 1.0; 0 stays 0
        int enemyId = 0;
        // A float, so 2.5 stays 2.5 until the user converts it. Since 0 and negative values turn
        // into 1.0, a row cannot be switched off by giving it a count of 0.
        float cnt = 0;  // <= 0 becomes 1.0
        engine::Vec2 offset;
        engine::Vec2 en_offset;
        engine::Vec2 ou_offset;
        float span = 0;
        // Also a float; whole numbers are exact in it up to 16,777,216, and it needs converting
        // before it can serve as an int id.
        float dropId = 0;
    };

    struct Map {
        enum Difficulty { NORMAL = 0, HARD = 1 };
        // Special values of areaId.
        static constexpr int TUTORIAL_AREA = 0;
        static constexpr int SPECIAL_AREA = 99;

        int id = 0;
        std::string name;
        int bg = 0;
        // The default 0 is also TUTORIAL_AREA, so a record left without an area reads as the
        // tutorial. Ordinary levels need a number other than 0 and 99 to end up in the ordinary
        // list.
        int areaId = 0;
        int enemyLevel = 0;
        int enemySpeed = 0;
        int bossId = 0;
        int bossLevel = 0;
        int starHP = 0;
        int starTime = 0;
        int dlgHeroEnter = 0, dlgBossEnter = 0, dlgMapEnd = 0;
        int posX = 0, posY = 0;
        int totalGold = 0, totalExp = 0, totalEP = 0;
        int dropGoldSeg = 0, dropGold = 0;
        int dropGiftId = 0;
        int total_wz_pt_heroID = 0, total_wz__pt_awardValue = 0;
        int total_wz_jy_heroID = 0, total_wz__jy_awardValue = 0;
        // The level's spawn rows in file order (owned by Sys).
        std::vector<MapSegSpawn*> spawns;
    };

    // ---- progression, economy and rewards --------------------------------------------------

    struct Award {
        // Award has no data of its own and only gives these names a scope. Records keep award
        // types as plain ints, so the numbers are part of the data format: renumbering a name
        // changes the meaning of existing rows. 10 and 18 to 20 have no name, so the range cannot
        // be treated as dense.
        enum Type {
            GOLD = 1,
            GEM = 2,
            EXP = 3,
            EP = 4,
            HERO = 5,
            BONUS_HP = 6,
            BONUS_ATK = 7,
            BONUS_DFS = 8,
            BONUS_CRI = 9,
            BONUS_REDUCE_DAMAGE = 11,
            EXP_BOOK_1 = 12,
            EXP_BOOK_2 = 13,
            EXP_BOOK_3 = 14,
            ENERGY_PACK_1 = 15,
            ENERGY_PACK_2 = 16,
            ENERGY_PACK_3 = 17,
            SKILL_CHARGE = 21,
            REVIVE = 22,
            // 2 comes before 1 here, so the hero number cannot be computed from the value.
            // Subtracting 22 gives 3 for PIECES_HERO_3 (25), 4 for 26 and 5 for 27, but 1 for
            // PIECES_HERO_2 (23) and 2 for PIECES_HERO_1 (24). Map these by name.
            PIECES_HERO_2 = 23,
            PIECES_HERO_1 = 24,
            PIECES_HERO_3 = 25,
            PIECES_HERO_4 = 26,
            PIECES_HERO_5 = 27,
            PROP_ATTACK_UP = 28,
            PROP_FULL_SKILLS = 29,
        };
    };

    // 0-based index into the profile's five prop counters.
    enum propType { PROP_0 = 0, PROP_1, PROP_2, PROP_3, PROP_4, PROP_COUNT };
    // Consumable battle-skill charges; kind 3 is spent by the battle's base button.
    enum skillType { SKILL_KIND_1 = 1, SKILL_KIND_2 = 2, SKILL_KIND_3 = 3 };

    struct Area {
        int id = 0;
        std::string name;
    };

    // The only dedicated look-up goes by id. To find the rows for an area, difficulty or star
    // count, walk getAreaAwardList and compare the fields.
    struct AreaAward {
        int id = 0;
        int areaId = 0;
        int difficulty = 0;
        int star = 0;
        int awardType = 0;
        int awardValue = 0;
    };

    // The look-up by id asks for the hero as well, so treat id and heroId together as the key. The
    // other way to one node is the triple of heroId, group and lv.
    struct WarpatternNode {
        int id = 0;
        int heroId = 0;
        int group = 0;
        int awardType = 0;
        int awardValue = 0;
        // getCostOfArmorial answers 999 for a node that does not exist, so a row that really costs
        // 999 would look the same to its callers. Use getWarpatternNodeByHero and test for null
        // when the difference matters.
        int costValue = 0;
        int lv = 0;
    };

    struct ExpBook {
        int id = 0;
        std::string name;
        int value = 0;
        int costType = 0;
        int costValue = 0;
    };

    struct Store {
        // Not the numbering of Award::Type, although the names match: here gold is 0 and gem is 1,
        // there gold is 1 and gem is 2. A 1 in buyType thus means gem, while a 1 in awardType
        // means gold, so the two must not be compared or copied across.
        enum BuyType { GOLD = 0, GEM = 1 };
        int id = 0;
        std::string name;
        int buyType = 0;
        int buyValue = 0;
        int isPresented = 0;
        int posX = 0, posY = 0;
        std::string title;
        std::string content;
        int giftbagType = 0;
    };

    // One award per row. A bag with several awards is several rows with the same giftbagType,
    // which is why the look-up by type returns a list and not a single record.
    struct GiftBag {
        int id = 0;
        std::string name;
        std::string text;
        int giftbagType = 0;
        int awardType = 0;
        int awardValue = 0;
        float posX = 0, posY = 0;
        std::string title;
        std::string content;
    };

    struct NewbieGuide {
        int id = 0;
        std::string name;
        std::string text;
        float talkPosX = 0, talkPosY = 0;
    };

    // Has no id; giftbagType takes that role and is what getGiftPopByGiftbagType searches for.
    struct GiftPop {
        int giftbagType = 0;
        std::string name;
        std::string desc;
        std::string reward_description;
        int style = 0;
        int hero = 0;
        int gold = 0;
        int gem = 0;
        int ep = 0;
        int book = 0;
        int prop = 0;
        int extra = 0;
        // A vector of pairs keeps the order of the entries and allows the same first string twice,
        // which a map would not.
        std::vector<std::pair<std::string, std::string>> material;
    };

    struct FinishAward {
        int id = 0;
        int mapId = 0;
        int mode = 0;
        int awardType = 0;
        // Spelled with a small v, unlike awardValue in the other reward records, so a template or
        // macro written for those does not fit this one.
        int awardvalue = 0;
        int costValue = 0;
        int buyType = 0;
        int weight = 0;
    };

    struct SoundLifeCycles {
        int id = 0;
        std::string name;
        float time = 0;
    };

    // Found by areaId and checkId together, not by id. One record can grant several awards, each a
    // pair in the list.
    struct TLPAward {
        int id = 0;
        int areaId = 0;
        int checkId = 0;
        int time = 0;
        int mode = 0;
        // (award type, amount)
        std::vector<std::pair<int, int>> award;
    };

    // The records are shared, so a changed probability is what later readers of the same instance
    // see for the rest of the run; the number from the file is not kept beside it.
    struct LuckyDraw {
        int id = 0;
        std::string name;
        int awardType = 0;
        int awardValue = 0;
        int probability = 0;  // the one field changed after loading (host weights)
    };

    struct beforeFightProp {
        int id = 0;
        int awardType = 0;
        int awardValue = 0;
        int costValue = 0;
        int buyType = 0;
        std::string titleImg;
        std::string desc;
    };

    struct OpenWeaponGem {
        int id = 0;
        int heroId = 0;
        // getOpenWeaponGemByHeroId also answers 0 when there is no row, so a cost of 0 and a
        // missing hero look alike to its callers.
        int costGem = 0;
    };

    struct buyChip {
        int id = 0;
        int gem = 0;
        int chipNum = 0;
    };

    struct IntegralExchange {
        int id = 0;
        std::string name;
        int awardType = 0;
        int awardValue = 0;
        int costValue = 0;
    };

    struct OnlineAward {
        int id = 0;
        std::string name;
        int time = 0;
        int awardType = 0;
        int awardValue = 0;
    };

    struct DailySignIn {
        int id = 0;
        std::string name;
        int bg = 0;
        int awardType = 0;
        int awardValue = 0;
        int isGiftBag = 0;
    };

    // ---- the singleton -----------------------------------------------------------------------

    static Sys* _instance;
    // Creates and loads every table on the first call.
    static Sys* getInstance();

    // Reads one data file's record array (the path comes from SysUpdate::checkUpdate).
    using FileSource = std::function<engine::ValueList(const std::string& fileName)>;
    // A separate, fully loaded instance whose files come from `source` (the content checker
    // and the tests use it; the game uses getInstance). The caller owns the one reference.
    static Sys* load(const FileSource& source);

    // "Hero 0 means the current hero": who answers for 0 (the player's hero when unset).
    static void setCurrentHeroProvider(std::function<int()> provider);
    // The player's hero (UserData::getHeroId), registered at start-up: the player's data sits
    // above these tables. Unregistered, hero 0 stays 0.
    static void setPlayerHeroProvider(std::function<int()> provider);

    // ---- combat look-ups ----
    Hero* getHeroById(int id) const;
    Monster* getMonsterById(int id) const;
    Artifact* getArtifactById(int id) const;
    Model* getModelById(int id) const;
    Action* getActionById(int id) const;
    ActionSeg* getActionSegById(int id) const;
    Skill* getSkillById(int id) const;
    RemoteAttack* getRangedAttackById(int id) const;
    MonsterAI* getMonsterAIById(int id) const;
    Buff* getBuffById(int id) const;
    Shake* getShakeById(int id) const;
    StoryDialog* getDialogById(int id) const;
    CastEffect* getCastEffectById(int id) const;
    WeatherInfo* getWeatherInfoById(int id) const;
    Map* getMapById(int id) const;
    HeroLevel* getHeroLevelByLevel(int level) const;
    // The look-ups that return a vector by value build a fresh list for the caller. Sorting or
    // trimming it leaves the table alone, but its elements are still the shared records.
    std::vector<Skill*> getSkillListByHeroId(int heroId) const;
    std::vector<Skill*> getSkillListByMonsterId(int monsterId) const;

    // ---- progression look-ups ----
    AreaAward* getAreaAwardById(int id) const;
    WarpatternNode* getWarpatternNodeById(int id, int heroId) const;
    WarpatternNode* getWarpatternNodeByHero(int heroId, int group, int lv) const;
    // Group comes first here and in getWarpatternMaxLv, while getWarpatternNodeByHero and
    // getCostOfArmorial take the hero first. All the parameters are int, so swapped arguments
    // compile and simply search for the wrong node.
    std::vector<WarpatternNode*> getWarpatternNodesByGroup(int group, int heroId) const;
    std::vector<WarpatternNode*> getWarpatternNodesByHero(int heroId) const;
    int getWarpatternMaxLv(int group, int heroId) const;
    // 999 when the node does not exist.
    int getCostOfArmorial(int heroId, int group, int lv) const;
    ExpBook* getExpBookById(int id) const;
    Store* getStoreById(int id) const;
    std::vector<Store*> getStoresBybuyType(int buyType) const;
    std::vector<GiftBag*> getGiftbagssByGiftbagType(int type) const;
    // The numbers returned here are the ones to pass to getGiftbagssByGiftbagType and
    // getGiftPopByGiftbagType.
    std::vector<int> getGiftbagTypes() const;
    NewbieGuide* getNewbieGuideById(int id) const;
    GiftPop* getGiftPopByGiftbagType(int type) const;
    std::vector<FinishAward*> getFinishAwardsByMapId(int mapId, int difficulty) const;
    TLPAward* getTLPAward(int areaId, int checkId) const;
    bool isHaveTimeLimitPassAward(int areaId, int checkId) const;
    LuckyDraw* getLuckyDrawById(int id) const;
    beforeFightProp* getDefaultBFP() const;
    beforeFightProp* getBFPbyId(int id) const;
    // 0 when the hero has no row.
    int getOpenWeaponGemByHeroId(int heroId) const;
    buyChip* getBuyChipById(int id) const;
    IntegralExchange* getIntegralExchangeById(int id) const;
    OnlineAward* getOnlineAwardById(int id) const;
    DailySignIn* getDailySignInById(int id) const;

    // ---- whole tables (file order) ----
    const std::vector<Hero*>& getHeroList() const { return heros_; }
    // The list getters return a reference to the table itself, without a copy. The vector cannot
    // be changed through it, but the records it points to can.
    const std::vector<Artifact*>& getArtifactList() const { return artifacts_; }
    const std::vector<Monster*>& getMonsterList() const { return monsters_; }
    const std::vector<MapSegSpawn*>& getSpawnList() const { return teams_; }
    // Keyed tables in the order their records were kept.
    const std::vector<Model*>& getModelList() const { return models_.order; }
    const std::vector<Action*>& getActionList() const { return actions_.order; }
    const std::vector<ActionSeg*>& getActionSegList() const { return actionSegs_.order; }
    const std::vector<Skill*>& getSkillList() const { return skills_.order; }
    const std::vector<RemoteAttack*>& getRangedAttackList() const { return rangedAttacks_.order; }
    const std::vector<MonsterAI*>& getMonsterAIList() const { return monsterAIs_.order; }
    const std::vector<Buff*>& getBuffList() const { return buffs_.order; }
    const std::vector<Shake*>& getShakeList() const { return shakes_.order; }
    const std::vector<StoryDialog*>& getDialogList() const { return dialogs_.order; }
    const std::vector<CastEffect*>& getCastEffectList() const { return castEffects_.order; }
    const std::vector<WeatherInfo*>& getWeatherInfoList() const { return weathers_.order; }
    const std::vector<HeroLevel*>& getHeroLevelList() const { return heroLevels_; }
    // Ordinary levels in file order; the tutorial and special levels sit in their slots.
    const std::vector<Map*>& getMapList() const { return mapList_; }
    // Null when no tutorial record was read; the same holds for getSpecialMap. A walk over
    // getMapList does not meet these two levels, so code that must cover all of them uses
    // getAllMaps.
    Map* getTutorialMap() const { return tutorialMap_; }
    Map* getSpecialMap() const { return specialMap_; }
    // Every map record read, slots included, in file order.
    const std::vector<Map*>& getAllMaps() const { return allMaps_; }

    const std::vector<Area*>& getAreaList() const { return areas_; }
    const std::vector<AreaAward*>& getAreaAwardList() const { return areaAwards_; }
    const std::vector<WarpatternNode*>& getWarpatternNodeList() const { return warpatternNodes_; }
    const std::vector<ExpBook*>& getExpBookList() const { return expBooks_; }
    const std::vector<Store*>& getStoreList() const { return stores_; }
    const std::vector<GiftBag*>& getGiftBagList() const { return giftBags_; }
    const std::vector<NewbieGuide*>& getNewbieGuideList() const { return newbieGuides_; }
    const std::vector<GiftPop*>& getGiftPopList() const { return giftPops_; }
    const std::vector<FinishAward*>& getFinishAwardList() const { return finishAwards_; }
    const std::vector<SoundLifeCycles*>& getSoundLifeCycleList() const { return soundLifeCycles_; }
    const std::vector<TLPAward*>& getTLPAwardList() const { return tlpAwards_; }
    const std::vector<LuckyDraw*>& getLuckyDrawList() const { return luckyDraws_; }
    const std::vector<beforeFightProp*>& getBFPList() const { return beforeFightProps_; }
    const std::vector<OpenWeaponGem*>& getOpenWeaponGemList() const { return openWeaponGems_; }
    const std::vector<buyChip*>& getBuyChipList() const { return buyChips_; }
    const std::vector<IntegralExchange*>& getIntegralExchangeList() const { return integralExchanges_; }
    const std::vector<OnlineAward*>& getOnlineAwardList() const { return onlineAwards_; }
    const std::vector<DailySignIn*>& getDailySignInList() const { return dailySignIns_; }

    // Actions whose segment chain loops back on itself (found while linking).
    const std::vector<int>& getLoopedActionIds() const { return loopedActions_; }

private:
    ENGINE_CREATABLE;
    Sys() = default;
    // The override shows that the base destructor is virtual, so dropping the last reference
    // through a Ref pointer still ends up here. The spawn rows have to be released in it, because
    // storage_ frees only the records it owns itself.
    ~Sys() override;

    // Two views of one table: byId for look-ups, order for listing, since a hash map has no
    // dependable iteration order. Neither owns the records. A new record has to go into both, or
    // it can be listed but not found, or the reverse. byId has room for one record per id, while
    // order would accept a second one.
    template <class T>
    struct Keyed {
        std::unordered_map<int, T*> byId;
        std::vector<T*> order;
        T* find(int id) const {
            // find and not the [] operator, which would insert a null entry for an unknown id and
            // cannot be called on a const map.
            auto it = byId.find(id);
            return it == byId.end() ? nullptr : it->second;
        }
    };

    void loadAll(const FileSource& source);
    // Needs actions_ and actionSegs_ complete, because a segment may be named before its own row
    // is read. With an action starting at segment 10, 10 leading to 11 and 11 back to 10, the
    // chain is a loop and the action's id belongs in loopedActions_.
    void linkActions();
    // A hero other than 0 stands for itself: 3 stays 3. For 0 the current-hero provider answers,
    // so 0 becomes 2 if it says 2; with none set the player-hero provider is asked, and with
    // neither the result is 0.
    int resolveHero(int heroId) const;
    // Takes over ownership of a new record and returns the plain pointer that goes into the
    // tables. That pointer stays valid when storage_ grows, because only the owning handles move,
    // not the records.
    template <class T>
    T* keep(std::unique_ptr<T> record);

    // A shared_ptr<void> made from a typed pointer remembers how to destroy that type, so one
    // vector can own records of many kinds. Removing an entry would leave dangling pointers in the
    // tables below. Being declared before them, it is destroyed after them.
    std::vector<std::shared_ptr<void>> storage_;

    std::vector<Hero*> heros_;
    std::vector<Artifact*> artifacts_;
    // Each row here holds a reference that must be given back exactly once. Map::spawns points to
    // the same rows, so releasing through both lists would be one release too many.
    std::vector<MapSegSpawn*> teams_;  // retained
    std::vector<Monster*> monsters_;
    Keyed<Action> actions_;
    Keyed<CastEffect> castEffects_;
    Keyed<WeatherInfo> weathers_;
    Keyed<ActionSeg> actionSegs_;
    Keyed<Skill> skills_;
    Keyed<RemoteAttack> rangedAttacks_;
    std::vector<Map*> mapList_;
    std::vector<Map*> allMaps_;
    // Both slots stay null until a matching map record is read.
    Map* tutorialMap_ = nullptr;
    Map* specialMap_ = nullptr;
    Keyed<MonsterAI> monsterAIs_;
    Keyed<Buff> buffs_;
    std::vector<HeroLevel*> heroLevels_;
    Keyed<Model> models_;
    Keyed<Shake> shakes_;
    Keyed<StoryDialog> dialogs_;

    // These tables have no byId index beside them, so finding a record means searching the vector;
    // the getters above expose the same vectors directly.
    std::vector<Area*> areas_;
    std::vector<AreaAward*> areaAwards_;
    std::vector<WarpatternNode*> warpatternNodes_;
    std::vector<ExpBook*> expBooks_;
    std::vector<Store*> stores_;
    std::vector<GiftBag*> giftBags_;
    std::vector<NewbieGuide*> newbieGuides_;
    std::vector<GiftPop*> giftPops_;
    std::vector<FinishAward*> finishAwards_;
    std::vector<SoundLifeCycles*> soundLifeCycles_;
    std::vector<TLPAward*> tlpAwards_;
    std::vector<LuckyDraw*> luckyDraws_;
    std::vector<beforeFightProp*> beforeFightProps_;
    std::vector<OpenWeaponGem*> openWeaponGems_;
    std::vector<buyChip*> buyChips_;
    std::vector<IntegralExchange*> integralExchanges_;
    std::vector<OnlineAward*> onlineAwards_;
    std::vector<DailySignIn*> dailySignIns_;

    // Holds action ids, not pointers; empty after loading when no chain loops.
    std::vector<int> loopedActions_;
};
