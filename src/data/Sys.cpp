/*
 * Reads the game's sys_*.xml tables into typed records and answers look-ups on them. The first
 * getInstance call loads everything through loadAll; load does the same for a separate object from
 * a given source. A table is either a plain list in file order, searched from the front, or keyed
 * by id with later duplicates dropped. Two steps depend on order: spawns are read before the maps
 * that collect them, and linkActions runs once actions and segments are both in. Look-ups return
 * pointers to the records held here, not copies.
 */
#include "data/Sys.h"

#include <algorithm>
#include <unordered_set>

#include "data/SysLoader.h"
#include "engine/base/Log.h"

using sysdata::Row;

Sys* Sys::_instance = nullptr;

namespace {

// A static inside a function exists from its first use on, so a provider can be set at any time,
// even before a Sys is loaded. It is shared by all Sys objects.
std::function<int()>& currentHeroProvider() {
    static std::function<int()> provider;
    return provider;
}

// The fallback that resolveHero asks when no current-hero provider is set.
std::function<int()>& ownedHeroProvider() {
    static std::function<int()> provider;
    return provider;
}

// Joins two columns of a row into one vector.
engine::Vec2 point(const Row& row, const char* x, const char* y) {
    return engine::Vec2(row.real(x), row.real(y));
}

// Walks the table in file order, so among rows that match the earliest wins; null when none does.
// The pointer leads to the shared record, not a copy: a change made through it shows up in later
// look-ups that return the same record.
template <class T, class Pred>
T* findFirst(const std::vector<T*>& table, Pred pred) {
    for (T* record : table) {
        if (pred(*record)) return record;
    }
    return nullptr;
}

// Keeps table order and gives an empty vector when nothing matches. The vector belongs to the
// caller, the records it points to do not.
template <class T, class Pred>
std::vector<T*> findAll(const std::vector<T*>& table, Pred pred) {
    std::vector<T*> out;
    for (T* record : table) {
        if (pred(*record)) out.push_back(record);
    }
    return out;
}

}  // namespace

// Loads on the first call and returns the same object afterwards. _instance is set only once load
// has returned, so nothing that runs during loading may call getInstance: it would find null and
// start a second load.
Sys* Sys::getInstance() {
    if (!_instance) {
        _instance = load([](const std::string& name) { return loadSysFile(name); });
    }
    return _instance;
}

// Leaves _instance alone, so an object made from another source does not replace the shared one.
Sys* Sys::load(const FileSource& source) {
    Sys* sys = engine::Creator::make<Sys>();
    sys->loadAll(source);
    return sys;
}

// Takes effect at once for every Sys object, since resolveHero asks the provider anew each time.
// An empty function brings back the fallback to the other provider.
void Sys::setCurrentHeroProvider(std::function<int()> provider) {
    currentHeroProvider() = std::move(provider);
}

// Fills the fallback slot, which resolveHero reads only while no current-hero provider is set.
void Sys::setPlayerHeroProvider(std::function<int()> provider) {
    ownedHeroProvider() = std::move(provider);
}

// Turns the "0 means the player's hero" argument into an id. A non-zero id passes through
// unchecked. For 0 the current-hero provider decides alone when it is set: if it answers 0, the
// result is 0 and the fallback is not asked. With neither provider set the result is 0 as well.
int Sys::resolveHero(int heroId) const {
    if (heroId != 0) return heroId;
    if (const auto& provider = currentHeroProvider()) return provider();
    const auto& owned = ownedHeroProvider();
    return owned ? owned() : 0;
}

// Spawns are created with new and held by reference count, so they are released by hand here,
// unlike the records in storage_. This body runs before the members are destroyed, so the maps
// still list these spawns at that point and their destruction must not touch them.
Sys::~Sys() {
    for (MapSegSpawn* spawn : teams_) spawn->release();
}

// Hands the record to storage_, which owns it for the life of this object, and returns the plain
// pointer that the tables hold. The pointer is taken first because the unique_ptr is null after
// the move.
template <class T>
T* Sys::keep(std::unique_ptr<T> record) {
    T* raw = record.get();
    storage_.emplace_back(std::shared_ptr<T>(std::move(record)));
    return raw;
}

namespace {

// Reads every dictionary of a file into a record with `fill`, handing each to `place`.
template <class T, class Fill, class Place>
void readTable(const Sys::FileSource& source, const char* file, Fill fill, Place place) {
    for (const engine::Value& value : source(file)) {
        // Each dictionary gets a fresh record, filled completely before it is placed, because
        // `place` may look at its fields: keyed needs the id, the map table the areaId.
        auto record = std::make_unique<T>();
        fill(*record, Row(value));
        place(std::move(record));
    }
}

}  // namespace

// Each table is read by naming its file, a `fill` that copies the columns into a record, and a
// `place` that stores it. Most tables can be read in any order; the exceptions are spawns before
// maps, and actions and segments before linkActions. A new table needs its read here before any
// look-up can find its rows.
void Sys::loadAll(const FileSource& source) {
    // Makes a `place` that appends every record, duplicates included. findFirst then returns the
    // first row of an id, and the others are still seen by findAll.
    auto ordered = [this](auto& table) {
        return [this, &table](auto record) { table.push_back(keep(std::move(record))); };
    };
    // Makes a `place` for tables with an id index. `byId` serves the look-up by id, and `order`
    // keeps the file order for walks over the whole table, such as linkActions and the skill
    // lists.
    auto keyed = [this](auto& table) {
        return [this, &table](auto record) {
            // The test comes before keep, so a dropped duplicate is freed on return and never
            // reaches storage_. With ids 5, 7, 5 the third row is discarded and `order` holds two
            // records.
            if (table.byId.count(record->id)) return;  // the first record of an id stays
            auto* raw = keep(std::move(record));
            table.byId[raw->id] = raw;
            table.order.push_back(raw);
        };
    };

    // The base and step columns are stored as read; nothing is computed for a level here.
    readTable<Hero>(source, "sys_heros.xml", [](Hero& h, const Row& r) {
        h.id = r.integer("id");
        h.name = r.text("name");
        h.model = r.integer("model");
        h.hpBase = r.integer("hpBase");
        h.hpStep = r.integer("hpStep");
        h.atkBase = r.integer("atkBase");
        h.atkStep = r.integer("atkStep");
        h.dfsBase = r.integer("dfsBase");
        h.dfsStep = r.integer("dfsStep");
        h.rateCRI = r.integer("rateCRI");
        h.attack = r.integer("attack");
    }, ordered(heros_));

    readTable<Artifact>(source, "sys_artifacts.xml", [](Artifact& a, const Row& r) {
        a.id = r.integer("id");
        a.name = r.text("name");
        a.model = r.integer("model");
        a.atkBase = r.integer("atkBase");
        a.atkStep = r.integer("atkStep");
        a.rateCRI = r.integer("rateCRI");
        a.skillId = r.integer("skillId");
        a.proper = r.integer("proper");
        a.needLevel = r.integer("needLevel");
        a.quality = r.integer("quality");
        a.maxLevel = r.integer("maxLevel");
        a.atkBuff = r.real("atkBuff");
        a.attack = r.integer("attack");
        a.costBase = r.integer("costBase");
        a.costStep = r.integer("costStep");
        a.costDiamond = r.integer("costDiamond");
    }, ordered(artifacts_));

    // Read without readTable because a spawn is a counted object, not a unique_ptr record. This
    // has to stay ahead of sys_maps.xml, whose rows collect their spawns from teams_.
    for (const engine::Value& value : source("sys_teams.xml")) {
        Row r(value);
        auto* s = new MapSegSpawn();  // created retained; released by ~Sys
        s->mapId = r.integer("mapId");
        s->waveId = r.integer("waveId");
        s->weatherId = r.integer("weatherId");
        s->id = r.integer("id");
        s->delay = r.real("delay");
        s->birthpoint = point(r, "birthpointx", "birthpointy");
        s->enter = point(r, "enterx", "entery");
        s->enterroad = r.real("enterroad");
        s->enterspeed = r.real("enterspeed");
        // A speed of zero or less is replaced by 1, so the stored value is always positive.
        if (s->enterspeed <= 0) s->enterspeed = 1.0f;
        s->stay = r.real("stay");
        // A negative stay counts as none.
        if (s->stay < 0) s->stay = 0;
        s->out = point(r, "outx", "outy");
        s->outroad = r.real("outroad");
        s->outspeed = r.real("outspeed");
        // Only a negative speed is replaced here; 0 is kept, unlike for enterspeed.
        if (s->outspeed < 0) s->outspeed = 1.0f;
        s->enemyId = r.integer("enemyId");
        s->cnt = r.real("cnt");
        // Zero or less becomes 1, so a row stands for at least something to spawn.
        if (s->cnt <= 0) s->cnt = 1.0f;
        s->offset = point(r, "offsetx", "offsety");
        s->en_offset = point(r, "en_offsetx", "en_offsety");
        s->ou_offset = point(r, "ou_offsetx", "ou_offsety");
        s->span = r.real("span");
        s->dropId = r.real("dropId");
        // teams_ holds the reference that ~Sys gives back.
        teams_.push_back(s);
    }

    readTable<Monster>(source, "sys_monsters.xml", [](Monster& m, const Row& r) {
        m.id = r.integer("id");
        m.name = r.text("name");
        m.model = r.integer("model");
        m.modelScale = r.real("modelScale");
        m.speed = r.integer("speed");
        m.hpBase = r.integer("hpBase");
        m.nonAttack = r.integer("nonAttack");
        m.hpStep = r.integer("hpStep");
        m.atkBase = r.integer("atkBase");
        m.atkStep = r.integer("atkStep");
        m.dfsBase = r.integer("dfsBase");
        m.dfsStep = r.integer("dfsStep");
        m.rateCRI = r.integer("rateCRI");
        m.rankSkipPlayHurt = r.integer("rankSkipPlayHurt");
        m.attack = r.integer("attack");
        m.cdTime = r.integer("cdTime");
        m.ai = r.integer("ai");
        m.hpSegCnt = r.integer("hpSegCnt");
        m.type = r.integer("type");
        m.monsterType = r.integer("monsterType");
    }, ordered(monsters_));

    // Only the number of the first segment is read here; linkActions turns it into the firstSeg
    // pointer.
    readTable<Action>(source, "sys_actions.xml", [](Action& a, const Row& r) {
        a.id = r.integer("id");
        a.startSeg = r.integer("startSeg");
    }, keyed(actions_));

    readTable<CastEffect>(source, "sys_castskilleffects.xml", [](CastEffect& c, const Row& r) {
        c.id = r.integer("id");
        c.sceneScaleSpeed = r.real("sceneScaleSpeed");
        c.medelScaleSpeed = r.real("medelScaleSpeed");
        c.modelFocusingX = r.real("modelFocusingX");
        c.modelFocusingY = r.real("modelFocusingY");
    }, keyed(castEffects_));

    readTable<WeatherInfo>(source, "sys_weatherinfos.xml", [](WeatherInfo& w, const Row& r) {
        w.id = r.integer("id");
        w.time = r.real("time");
        w.r = r.integer("r");
        w.g = r.integer("g");
        w.b = r.integer("b");
        w.a = r.integer("a");
        w.weather = r.integer("weather");
    }, keyed(weathers_));

    // nextActionSeg chains segments by id and may name a row further down the file, so it can be
    // resolved only after the whole table is read.
    readTable<ActionSeg>(source, "sys_actionsegs.xml", [](ActionSeg& s, const Row& r) {
        s.id = r.integer("id");
        s.playAct = r.text("playAct");
        s.isAbsDfs = r.flag("isAbsDfs");
        s.isBidir = r.integer("isBidir");
        s.isVisible = r.integer("isVisible");
        s.attackRange = r.integer("attackRange");
        s.attackHeight = r.integer("attackHeight");
        s.moveDist = r.integer("moveDist");
        s.moveTime = r.real("moveTime");
        s.playTargetHurtEffect = r.text("playTargetHurtEffect");
        s.effect = r.text("effect");
        s.effectPos = r.integer("effectPos");
        s.duration = r.real("duration");
        s.attackInterval = r.real("attackInterval");
        s.loopCnt = r.integer("loopCnt");
        s.nextActionSeg = r.integer("nextActionSeg");
        s.turnAtBegin = r.flag("turnAtBegin");
        s.turnAtEnd = r.flag("turnAtEnd");
        s.atkRate = r.real("atkRate");
        s.atkExt = r.integer("atkExt");
        s.castEffectId = r.integer("castEffectId");
        s.rangedAttack = r.integerList("rangedAttack");
        s.rangedFre_1 = r.real("rangedFre_1");
        s.rangedFre_2 = r.real("rangedFre_2");
        s.trackAttack = r.integerList("trackAttack");
        s.trackFre_1 = r.real("trackFre_1");
        s.trackFre_2 = r.real("trackFre_2");
        s.laserAttack = r.integerList("laserAttack");
        s.laserFre_1 = r.real("laserFre_1");
        s.laserFre_2 = r.real("laserFre_2");
        s.buff = r.integer("buff");
        s.sound = r.text("sound");
        s.shake = r.integer("shake");
    }, keyed(actionSegs_));
    // Needs both actions_ and actionSegs_ complete: a segment read after this call would not be
    // found and the chain would end early.
    linkActions();

    // heroId and monsterId say whose skill a row is; getSkillListByHeroId and
    // getSkillListByMonsterId select on them.
    readTable<Skill>(source, "sys_skills.xml", [](Skill& s, const Row& r) {
        s.id = r.integer("id");
        s.name = r.text("name");
        s.desc = r.text("desc");
        s.heroId = r.integer("heroId");
        s.monsterId = r.integer("monsterId");
        s.atkRateBase = r.real("atkRateBase");
        s.atkRateStep = r.real("atkRateStep");
        s.atkExtBase = r.integer("atkExtBase");
        s.atkExtStep = r.integer("atkExtStep");
        s.actionId = r.integer("actionId");
        s.cdTime = r.integer("cdTime");
        s.upgradeCostBase = r.integer("upgradeCostBase");
        s.upgradeCostStep = r.integer("upgradeCostStep");
        s.attackCnt = r.integer("attackCnt");
    }, keyed(skills_));

    readTable<RemoteAttack>(source, "sys_rangedattacks.xml", [](RemoteAttack& a, const Row& r) {
        a.id = r.integer("id");
        a.model = r.text("model");
        a.speed = r.integer("speed");
        a.speedDown = r.integer("speedDown");
        a.speedDownA = r.integer("speedDownA");
        a.xplRange = r.integer("xplRange");
        a.hitEffects = r.integer("hitEffects");
        a.moveThrough = r.flag("moveThrough");
        a.attackCnt = r.integer("attackCnt");
        a.attackRatio = r.real("attackRatio");
        a.offsetx = r.integer("offsetx");
        a.offsety = r.integer("offsety");
        a.delivery = r.integer("delivery");
        a.delayLaunch = r.real("delayLaunch");
        a.delayFloat = r.real("delayFloat");
        a.width = r.integer("width");
        a.height = r.integer("height");
        a.angle = r.real("angle");
        a.audioId = r.integer("audioId");
    }, keyed(rangedAttacks_));

    // Captures `this`, unlike the other fills, because a map also gathers its spawns from teams_.
    readTable<Map>(source, "sys_maps.xml", [this](Map& m, const Row& r) {
        m.id = r.integer("id");
        m.name = r.text("name");
        m.bg = r.integer("bg");
        m.areaId = r.integer("areaId");
        m.enemyLevel = r.integer("enemyLevel");
        m.enemySpeed = r.integer("enemySpeed");
        m.bossId = r.integer("bossId");
        m.bossLevel = r.integer("bossLevel");
        m.starHP = r.integer("starHP");
        m.starTime = r.integer("starTime");
        m.dlgHeroEnter = r.integer("dlgHeroEnter");
        m.dlgBossEnter = r.integer("dlgBossEnter");
        m.dlgMapEnd = r.integer("dlgMapEnd");
        m.posX = r.integer("posX");
        m.posY = r.integer("posY");
        m.totalGold = r.integer("totalGold");
        m.totalExp = r.integer("totalExp");
        m.totalEP = r.integer("totalEP");
        m.dropGoldSeg = r.integer("dropGoldSeg");
        m.dropGold = r.integer("dropGold");
        m.dropGiftId = r.integer("dropGiftId");
        m.total_wz_pt_heroID = r.integer("total_wz_pt_heroID");
        m.total_wz__pt_awardValue = r.integer("total_wz__pt_awardValue");
        m.total_wz_jy_heroID = r.integer("total_wz_jy_heroID");
        m.total_wz__jy_awardValue = r.integer("total_wz__jy_awardValue");
        // Spawns are added in the order of the team file, and one whose mapId matches no map is in
        // no list. The map only borrows the pointers; teams_ keeps the reference.
        for (MapSegSpawn* spawn : teams_) {
            if (spawn->mapId == m.id) m.spawns.push_back(spawn);
        }
    }, [this](std::unique_ptr<Map> record) {
        // Every map goes into allMaps_, but the tutorial and special maps stay out of mapList_, so
        // a walk over that list meets ordinary maps only. If several rows share one of the two
        // special areas, the last one read takes the pointer.
        Map* m = keep(std::move(record));
        allMaps_.push_back(m);
        if (m->areaId == Map::TUTORIAL_AREA) {
            tutorialMap_ = m;
        } else if (m->areaId == Map::SPECIAL_AREA) {
            specialMap_ = m;
        } else {
            mapList_.push_back(m);
        }
    });

    readTable<MonsterAI>(source, "sys_monsterais.xml", [](MonsterAI& a, const Row& r) {
        a.id = r.integer("id");
        a.behindTarget = r.flag("behindTarget");
    }, keyed(monsterAIs_));

    readTable<Buff>(source, "sys_buffs.xml", [](Buff& b, const Row& r) {
        b.id = r.integer("id");
        b.type = r.integer("type");
        b.val = r.integer("val");
        b.duration = r.integer("duration");
        b.effectLayout = r.text("effectLayout");
    }, keyed(buffs_));

    readTable<HeroLevel>(source, "sys_herolevels.xml", [](HeroLevel& h, const Row& r) {
        h.id = r.integer("id");
        h.upNeedExp = r.integer("upNeedExp");
    }, ordered(heroLevels_));

    readTable<Model>(source, "sys_models.xml", [](Model& m, const Row& r) {
        m.id = r.integer("id");
        m.width = r.integer("width");
        m.height = r.integer("height");
        m.remoteOffsetX = r.integer("remoteOffsetX");
        m.remoteOffsetY = r.integer("remoteOffsetY");
        m.s_width = r.integer("s_width");
        m.s_height = r.integer("s_height");
        m.s_x = r.integer("s_x");
        m.s_y = r.integer("s_y");
    }, keyed(models_));

    readTable<Shake>(source, "sys_shakes.xml", [](Shake& s, const Row& r) {
        s.id = r.integer("id");
        s.dataV = r.integerList("dataV");
        s.dataH = r.integerList("dataH");
        s.dataA = r.integerList("dataA");
        s.needHit = r.flag("needHit");
        // The three lists are padded with zeros to the longest, so one index is valid in all of
        // them. With 3 values in dataV, 1 in dataH and none in dataA, n is 3: dataH gains two
        // zeros and dataA three.
        std::size_t n = std::max({s.dataV.size(), s.dataH.size(), s.dataA.size()});
        s.dataV.resize(n, 0);
        s.dataH.resize(n, 0);
        s.dataA.resize(n, 0);
    }, keyed(shakes_));

    readTable<StoryDialog>(source, "sys_storydialogs.xml", [](StoryDialog& d, const Row& r) {
        d.id = r.integer("id");
        d.side = r.integer("side");
        d.avatar = r.text("avatar");
        d.name = r.text("name");
        d.text = r.text("text");
        d.next = r.integer("next");
    }, keyed(dialogs_));

    readTable<Area>(source, "sys_areas.xml", [](Area& a, const Row& r) {
        a.id = r.integer("id");
        a.name = r.text("name");
    }, ordered(areas_));

    readTable<AreaAward>(source, "sys_areaawards.xml", [](AreaAward& a, const Row& r) {
        a.id = r.integer("id");
        a.areaId = r.integer("areaId");
        a.difficulty = r.integer("difficulty");
        a.star = r.integer("star");
        a.awardType = r.integer("awardType");
        a.awardValue = r.integer("awardValue");
    }, ordered(areaAwards_));

    readTable<WarpatternNode>(source, "sys_wenzhangs.xml", [](WarpatternNode& w, const Row& r) {
        w.id = r.integer("id");
        w.heroId = r.integer("heroId");
        w.group = r.integer("group");
        w.awardType = r.integer("awardType");
        w.awardValue = r.integer("awardValue");
        w.costValue = r.integer("costValue");
        w.lv = r.integer("lv");
    }, ordered(warpatternNodes_));

    readTable<ExpBook>(source, "sys_expbooks.xml", [](ExpBook& e, const Row& r) {
        e.id = r.integer("id");
        e.name = r.text("name");
        e.value = r.integer("value");
        e.costType = r.integer("costType");
        e.costValue = r.integer("costValue");
    }, ordered(expBooks_));

    readTable<Store>(source, "sys_stores.xml", [](Store& s, const Row& r) {
        s.id = r.integer("id");
        s.name = r.text("name");
        s.buyType = r.integer("buyType");
        s.buyValue = r.integer("buyValue");
        s.isPresented = r.integer("isPresented");
        s.posX = r.integer("posX");
        s.posY = r.integer("posY");
        s.title = r.text("title");
        s.content = r.text("content");
        s.giftbagType = r.integer("giftbagType");
    }, ordered(stores_));

    readTable<GiftBag>(source, "sys_giftbags.xml", [](GiftBag& g, const Row& r) {
        g.id = r.integer("id");
        g.name = r.text("name");
        g.text = r.text("text");
        g.giftbagType = r.integer("giftbagType");
        g.awardType = r.integer("awardType");
        g.awardValue = r.integer("awardValue");
        g.posX = r.real("posX");
        g.posY = r.real("posY");
        g.title = r.text("title");
        g.content = r.text("content");
    }, ordered(giftBags_));

    readTable<NewbieGuide>(source, "sys_newbieguides.xml", [](NewbieGuide& n, const Row& r) {
        n.id = r.integer("id");
        n.name = r.text("name");
        n.text = r.text("text");
        n.talkPosX = r.real("talkPosX");
        n.talkPosY = r.real("talkPosY");
    }, ordered(newbieGuides_));

    // No id is read for this table; giftbagType takes its place, and getGiftPopByGiftbagType
    // returns the first row of a type.
    readTable<GiftPop>(source, "sys_giftpops.xml", [](GiftPop& g, const Row& r) {
        g.giftbagType = r.integer("giftbagType");
        g.name = r.text("name");
        g.desc = r.text("desc");
        g.reward_description = r.text("reward_description");
        g.style = r.integer("style");
        g.hero = r.integer("hero");
        g.gold = r.integer("gold");
        g.gem = r.integer("gem");
        g.ep = r.integer("ep");
        g.book = r.integer("book");
        g.prop = r.integer("prop");
        g.extra = r.integer("extra");
        // The text column is turned into pairs once, at load, so users of the record do not parse
        // it.
        g.material = sysdata::parseMaterialPairs(r.text("material"));
    }, ordered(giftPops_));

    readTable<FinishAward>(source, "sys_finishawards.xml", [](FinishAward& f, const Row& r) {
        f.id = r.integer("id");
        f.mapId = r.integer("mapId");
        f.mode = r.integer("mode");
        f.awardType = r.integer("awardType");
        f.awardvalue = r.integer("awardvalue");
        f.costValue = r.integer("costValue");
        f.buyType = r.integer("buyType");
        f.weight = r.integer("weight");
    }, ordered(finishAwards_));

    readTable<SoundLifeCycles>(source, "sys_soundlifecycles.xml", [](SoundLifeCycles& s, const Row& r) {
        s.id = r.integer("id");
        s.name = r.text("name");
        s.time = r.real("time");
    }, ordered(soundLifeCycles_));

    // Rows are looked up by areaId and checkId together, not by id.
    readTable<TLPAward>(source, "sys_timelimitpassawards.xml", [](TLPAward& t, const Row& r) {
        t.id = r.integer("id");
        t.areaId = r.integer("areaId");
        t.checkId = r.integer("checkId");
        t.time = r.integer("time");
        t.mode = r.integer("mode");
        t.award = sysdata::parseAwardPairs(r.text("award"));
    }, ordered(tlpAwards_));

    readTable<LuckyDraw>(source, "sys_luckydraws.xml", [](LuckyDraw& l, const Row& r) {
        l.id = r.integer("id");
        l.name = r.text("name");
        l.awardType = r.integer("awardType");
        l.awardValue = r.integer("awardValue");
        l.probability = r.integer("probability");
    }, ordered(luckyDraws_));

    // File order matters in this table: its first row is the one getDefaultBFP returns.
    readTable<beforeFightProp>(source, "sys_beforefightprops.xml", [](beforeFightProp& b, const Row& r) {
        b.id = r.integer("id");
        b.awardType = r.integer("awardType");
        b.awardValue = r.integer("awardValue");
        b.costValue = r.integer("costValue");
        b.buyType = r.integer("buyType");
        b.titleImg = r.text("titleImg");
        b.desc = r.text("desc");
    }, ordered(beforeFightProps_));

    readTable<OpenWeaponGem>(source, "sys_openweapongems.xml", [](OpenWeaponGem& o, const Row& r) {
        o.id = r.integer("id");
        o.heroId = r.integer("heroId");
        o.costGem = r.integer("costGem");
    }, ordered(openWeaponGems_));

    readTable<buyChip>(source, "sys_buychips.xml", [](buyChip& b, const Row& r) {
        b.id = r.integer("id");
        b.gem = r.integer("gem");
        b.chipNum = r.integer("chipNum");
    }, ordered(buyChips_));

    readTable<IntegralExchange>(source, "sys_integralexchanges.xml", [](IntegralExchange& e, const Row& r) {
        e.id = r.integer("id");
        e.name = r.text("name");
        e.awardType = r.integer("awardType");
        e.awardValue = r.integer("awardValue");
        e.costValue = r.integer("costValue");
    }, ordered(integralExchanges_));

    readTable<OnlineAward>(source, "sys_onlineawards.xml", [](OnlineAward& o, const Row& r) {
        o.id = r.integer("id");
        o.name = r.text("name");
        o.time = r.integer("time");
        o.awardType = r.integer("awardType");
        o.awardValue = r.integer("awardValue");
    }, ordered(onlineAwards_));

    readTable<DailySignIn>(source, "sys_dailysignins.xml", [](DailySignIn& d, const Row& r) {
        d.id = r.integer("id");
        d.name = r.text("name");
        d.bg = r.integer("bg");
        d.awardType = r.integer("awardType");
        d.awardValue = r.integer("awardValue");
        d.isGiftBag = r.integer("isGiftBag");
    }, ordered(dailySignIns_));
}

// Replaces the ids read from the files by pointers, following each action's chain from its first
// segment. A segment reached from two actions belongs, in ownerAction, to the one later in the
// file; its nextSeg comes out the same both times.
void Sys::linkActions() {
    for (Action* action : actions_.order) {
        action->firstSeg = actionSegs_.find(action->startSeg);
        // One set per action, so a segment shared with an earlier action is not taken for a loop.
        std::unordered_set<const ActionSeg*> seen;
        for (ActionSeg* seg = action->firstSeg; seg; seg = seg->nextSeg) {
            // A segment met twice in one walk closes a loop. For the chain 1, 2, 3 and back to 2,
            // the second visit to 2 ends the walk; 3 still points to 2. Anything else that follows
            // nextSeg therefore needs a guard of its own, as getFirstAttackRange has.
            if (!seen.insert(seg).second) {
                // The link stays as read; only the walk stops, so a loop cannot hang start-up.
                engine::log("Sys: action %d loops back to segment %d", action->id, seg->id);
                // Added once per action at most, since the walk ends here.
                loopedActions_.push_back(action->id);
                break;
            }
            seg->ownerAction = action;
            // Must be set inside the body: the loop header steps through nextSeg right after. The
            // walk ends when find yields null.
            seg->nextSeg = actionSegs_.find(seg->nextActionSeg);
        }
    }
}

// The range of the first segment in the chain that both deals damage (atkRate above 0) and has a
// range; 0 when there is none. For segments with atkRate and attackRange of (0, 80), (1.5, 0) and
// (1, 120) the result is 120. It follows the pointers set by linkActions.
int Sys::Action::getFirstAttackRange() const {
    std::unordered_set<const ActionSeg*> seen;
    // The insertion doubles as the loop test: it fails on a segment already visited, which ends
    // the walk and leads to the 0 below.
    for (const ActionSeg* seg = firstSeg; seg && seen.insert(seg).second; seg = seg->nextSeg) {
        if (seg->atkRate > 0 && seg->attackRange != 0) return seg->attackRange;
    }
    return 0;
}

// ---- combat look-ups --------------------------------------------------------------------------

Sys::Hero* Sys::getHeroById(int id) const {
    // A scan from the front, as for the other plain lists; a repeated id gives its first row.
    return findFirst(heros_, [id](const Hero& h) { return h.id == id; });
}

Sys::Monster* Sys::getMonsterById(int id) const {
    return findFirst(monsters_, [id](const Monster& m) { return m.id == id; });
}

Sys::Artifact* Sys::getArtifactById(int id) const {
    return findFirst(artifacts_, [id](const Artifact& a) { return a.id == id; });
}

// From here to getWeatherInfoById the tables are keyed, so these go through the table's own find
// and not a scan. Duplicate ids were already dropped at load.
Sys::Model* Sys::getModelById(int id) const { return models_.find(id); }
Sys::Action* Sys::getActionById(int id) const { return actions_.find(id); }
Sys::ActionSeg* Sys::getActionSegById(int id) const { return actionSegs_.find(id); }
Sys::Skill* Sys::getSkillById(int id) const { return skills_.find(id); }
Sys::RemoteAttack* Sys::getRangedAttackById(int id) const { return rangedAttacks_.find(id); }
Sys::MonsterAI* Sys::getMonsterAIById(int id) const { return monsterAIs_.find(id); }
Sys::Buff* Sys::getBuffById(int id) const { return buffs_.find(id); }
Sys::Shake* Sys::getShakeById(int id) const { return shakes_.find(id); }
Sys::StoryDialog* Sys::getDialogById(int id) const { return dialogs_.find(id); }
Sys::CastEffect* Sys::getCastEffectById(int id) const { return castEffects_.find(id); }
Sys::WeatherInfo* Sys::getWeatherInfoById(int id) const { return weathers_.find(id); }

Sys::Map* Sys::getMapById(int id) const {
    // The tutorial and special maps are tested by hand because mapList_ does not hold them. They
    // also win over an ordinary map with the same id.
    if (tutorialMap_ && tutorialMap_->id == id) return tutorialMap_;
    if (specialMap_ && specialMap_->id == id) return specialMap_;
    return findFirst(mapList_, [id](const Map& m) { return m.id == id; });
}

Sys::HeroLevel* Sys::getHeroLevelByLevel(int level) const {
    // The last row is never returned: a hero at level == count is at the top.
    if (level <= 0 || level >= static_cast<int>(heroLevels_.size())) return nullptr;
    // The row is chosen by its position in the file, not by its id, so the rows must stand in
    // level order. With 3 rows, level 1 gives the first and level 2 the second, while 0 and 3 give
    // null.
    return heroLevels_[level - 1];
}

// Sorted by id, so the list does not depend on the order of the file. Ids are unique in this
// table, so there are no ties.
std::vector<Sys::Skill*> Sys::getSkillListByHeroId(int heroId) const {
    auto list = findAll(skills_.order, [heroId](const Skill& s) { return s.heroId == heroId; });
    std::stable_sort(list.begin(), list.end(), [](const Skill* a, const Skill* b) { return a->id < b->id; });
    return list;
}

// Left in file order, unlike the hero's list, so moving rows in the file changes the order seen
// here.
std::vector<Sys::Skill*> Sys::getSkillListByMonsterId(int monsterId) const {
    return findAll(skills_.order, [monsterId](const Skill& s) { return s.monsterId == monsterId; });
}

// ---- progression look-ups ---------------------------------------------------------------------

Sys::AreaAward* Sys::getAreaAwardById(int id) const {
    return findFirst(areaAwards_, [id](const AreaAward& a) { return a.id == id; });
}

// The id alone is not enough: the row must also belong to the hero, where a heroId of 0 goes
// through resolveHero.
Sys::WarpatternNode* Sys::getWarpatternNodeById(int id, int heroId) const {
    const int hero = resolveHero(heroId);
    // The hero is resolved once, outside the predicate, so the provider is not called for every
    // row.
    return findFirst(warpatternNodes_, [id, hero](const WarpatternNode& w) {
        return w.id == id && w.heroId == hero;
    });
}

// Finds a node by its place, group and level, instead of its id; the first such row wins and null
// means there is none.
Sys::WarpatternNode* Sys::getWarpatternNodeByHero(int heroId, int group, int lv) const {
    const int hero = resolveHero(heroId);
    return findFirst(warpatternNodes_, [hero, group, lv](const WarpatternNode& w) {
        return w.heroId == hero && w.group == group && w.lv == lv;
    });
}

// The nodes come in file order and are not sorted by lv, so an index into the list matches a level
// only if the file is ordered that way.
std::vector<Sys::WarpatternNode*> Sys::getWarpatternNodesByGroup(int group, int heroId) const {
    const int hero = resolveHero(heroId);
    return findAll(warpatternNodes_, [hero, group](const WarpatternNode& w) {
        return w.heroId == hero && w.group == group;
    });
}

std::vector<Sys::WarpatternNode*> Sys::getWarpatternNodesByHero(int heroId) const {
    // Covers all groups of the hero, in file order and not grouped.
    const int hero = resolveHero(heroId);
    return findAll(warpatternNodes_, [hero](const WarpatternNode& w) { return w.heroId == hero; });
}

// Counts the rows of the group and does not read their lv. The count equals the highest level only
// while a group has exactly one row for each level from 1 up: rows for 1, 2 and 3 give 3. An
// unknown group gives 0.
int Sys::getWarpatternMaxLv(int group, int heroId) const {
    return static_cast<int>(getWarpatternNodesByGroup(group, heroId).size());
}

int Sys::getCostOfArmorial(int heroId, int group, int lv) const {
    const WarpatternNode* node = getWarpatternNodeByHero(heroId, group, lv);
    // Without such a node, for example one level past the last, the cost is 999. That is an
    // ordinary number to the caller, so whether the node exists has to be asked through
    // getWarpatternNodeByHero.
    return node ? node->costValue : 999;
}

Sys::ExpBook* Sys::getExpBookById(int id) const {
    return findFirst(expBooks_, [id](const ExpBook& e) { return e.id == id; });
}

Sys::Store* Sys::getStoreById(int id) const {
    return findFirst(stores_, [id](const Store& s) { return s.id == id; });
}

// Several stores can share a buyType, so the result is a list in file order.
std::vector<Sys::Store*> Sys::getStoresBybuyType(int buyType) const {
    return findAll(stores_, [buyType](const Store& s) { return s.buyType == buyType; });
}

// Gives all rows of a bag, one award each, where getGiftPopByGiftbagType gives the single row
// describing the type.
std::vector<Sys::GiftBag*> Sys::getGiftbagssByGiftbagType(int type) const {
    return findAll(giftBags_, [type](const GiftBag& g) { return g.giftbagType == type; });
}

// The distinct types in order of first appearance: rows of types 3, 1, 3, 2 give 3, 1, 2. The
// check searches the result itself, so no sorting disturbs that order.
std::vector<int> Sys::getGiftbagTypes() const {
    std::vector<int> types;
    for (const GiftBag* g : giftBags_) {
        if (std::find(types.begin(), types.end(), g->giftbagType) == types.end()) {
            types.push_back(g->giftbagType);
        }
    }
    return types;
}

Sys::NewbieGuide* Sys::getNewbieGuideById(int id) const {
    return findFirst(newbieGuides_, [id](const NewbieGuide& n) { return n.id == id; });
}

Sys::GiftPop* Sys::getGiftPopByGiftbagType(int type) const {
    return findFirst(giftPops_, [type](const GiftPop& g) { return g.giftbagType == type; });
}

// `difficulty` is compared with the row's `mode`. The rows are returned with their weights unused;
// nothing is drawn here.
std::vector<Sys::FinishAward*> Sys::getFinishAwardsByMapId(int mapId, int difficulty) const {
    return findAll(finishAwards_, [mapId, difficulty](const FinishAward& f) {
        return f.mapId == mapId && f.mode == difficulty;
    });
}

// `mode` and `time` take no part in the match, so if two rows share an area and checkId the first
// one is returned.
Sys::TLPAward* Sys::getTLPAward(int areaId, int checkId) const {
    return findFirst(tlpAwards_, [areaId, checkId](const TLPAward& t) {
        return t.areaId == areaId && t.checkId == checkId;
    });
}

// Asks the same look-up, so a true answer means getTLPAward returns a record for these arguments.
bool Sys::isHaveTimeLimitPassAward(int areaId, int checkId) const {
    return getTLPAward(areaId, checkId) != nullptr;
}

Sys::LuckyDraw* Sys::getLuckyDrawById(int id) const {
    return findFirst(luckyDraws_, [id](const LuckyDraw& l) { return l.id == id; });
}

Sys::beforeFightProp* Sys::getDefaultBFP() const {
    // The test is needed because front() on an empty vector is undefined behaviour.
    return beforeFightProps_.empty() ? nullptr : beforeFightProps_.front();
}

Sys::beforeFightProp* Sys::getBFPbyId(int id) const {
    return findFirst(beforeFightProps_, [id](const beforeFightProp& b) { return b.id == id; });
}

// The heroId is used as given: 0 is not resolved to the current hero here. A hero without a row
// gives 0, the same as a row whose costGem is 0.
int Sys::getOpenWeaponGemByHeroId(int heroId) const {
    const OpenWeaponGem* row =
        findFirst(openWeaponGems_, [heroId](const OpenWeaponGem& o) { return o.heroId == heroId; });
    return row ? row->costGem : 0;
}

Sys::buyChip* Sys::getBuyChipById(int id) const {
    return findFirst(buyChips_, [id](const buyChip& b) { return b.id == id; });
}

Sys::IntegralExchange* Sys::getIntegralExchangeById(int id) const {
    return findFirst(integralExchanges_, [id](const IntegralExchange& e) { return e.id == id; });
}

Sys::OnlineAward* Sys::getOnlineAwardById(int id) const {
    return findFirst(onlineAwards_, [id](const OnlineAward& o) { return o.id == id; });
}

Sys::DailySignIn* Sys::getDailySignInById(int id) const {
    return findFirst(dailySignIns_, [id](const DailySignIn& d) { return d.id == id; });
}
