/*
 * Runs one battle from its level record to the result window. createScene wraps the layer in a
 * physics scene and initScene fills it; the entry animation then ends in start, which connects the
 * event listeners and schedules update. From there update drives the fight: it starts a wave when
 * nothing of the last one is left, and asks for the end after the last wave. pauseCount holds
 * update back, while finishState goes from 0 (fighting) to 2 (end requested) to 12 (end taken up).
 * Spawn timers run on spawnNode, so they can be frozen apart from the layer.
 */
#include "game/Scene.h"

#include <algorithm>
#include <string>

#include "common/JniUtil.h"
#include "common/ListenerRecorder.h"
#include "common/NodePause.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "common/WindowEvents.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "game/Artifact.h"
#include "game/BattleWindows.h"
#include "game/EnergyBlock.h"
#include "game/Hero.h"
#include "game/Model.h"
#include "game/Monster.h"
#include "game/ReelLayer.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"

namespace game {

Scene* Scene::_instance = nullptr;
bool Scene::isSkillCntMax = false;
float Scene::atkBuff = 0;

namespace {

// Spawn positions are in grid units of 107 pixels.
constexpr float kGrid = 107;
// A timer without a delay would first fire after its interval; a row without a delay
// brings its first monster in at once (on the next frame).
constexpr float kNoDelay = 1e-6f;
// Scroll speeds of the background layers 1 to 4.
constexpr float kReelSpeeds[4] = {30, 150, 300, 500};

engine::Runtime* runtime() {
    return engine::Runtime::getInstance();
}

engine::EventHub* hub() {
    return runtime()->getEventHub();
}

// Names the timer of a row on spawnNode. startSpawn schedules under this key and birthEnemy
// unschedules with it, so both must build it here, and row ids must differ within a wave.
std::string spawnKey(const Sys::MapSegSpawn* row) {
    return "birthenemy" + std::to_string(row->id);
}

}  // namespace

Scene::Scene() {
    // Set in the constructor, so the battle can already be found through getInstance while init
    // and initScene build it.
    _instance = this;
}

Scene::~Scene() {
    ListenerRecorder::getInstance()->remove(this);
    bossesInFlight.clear();
    // peekInstance may give null during shutdown, in which case there is no event hub left to
    // leave.
    if (engine::Runtime* rt = engine::Runtime::peekInstance())
        rt->getEventHub()->removeListenersForNode(this);
    // Gives back the reference onMonsterDead took on each block. The list is emptied before the
    // children go, so a removeEnergyBlock call during their cleanup finds nothing and cannot
    // release a second time.
    for (EnergyBlock* block : energyBlocks) block->release();
    energyBlocks.clear();
    if (uiLayer) BattleWindows::get().forgetLayer(uiLayer);
    removeAllChildrenWithCleanup(true);
    // A following battle may have been constructed before this one is destroyed; its pointer must
    // survive.
    if (_instance == this) _instance = nullptr;
    // Both values are class-wide and would otherwise carry over into the next battle.
    atkBuff = 0;
    isSkillCntMax = false;
    if (UserData* user = UserData::peekInstance()) user->removeTrialHero();
}

bool Scene::init() {
    if (!Layer::init()) return false;
    spawnNode = engine::Node::create();
    addChild(spawnNode);
    rootLayer = engine::Node::create();
    addChild(rootLayer, 0);
    // The shake moves the stage and everything on it.
    stageLayer = engine::Node::create();
    // Interface and dialogue hang beside stageLayer under rootLayer, not in it, so a shake leaves
    // them still. The siblings all have z 0, so only the order of the addChild calls sets
    // background, weather, actors and effects apart.
    rootLayer->addChild(stageLayer, 0);
    bgLayer = engine::Node::create();
    stageLayer->addChild(bgLayer, 0);
    weatherNode = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0});
    stageLayer->addChild(weatherNode, 0);
    actorLayer = engine::Node::create();
    stageLayer->addChild(actorLayer, 0);
    effectsLayer = engine::Node::create();
    stageLayer->addChild(effectsLayer, 0);
    stageLayer->addChild(engine::Node::create(), 0);
    uiLayer = engine::Node::create();
    rootLayer->addChild(uiLayer, 0);
    dialogLayer = engine::Node::create();
    rootLayer->addChild(dialogLayer, 0);
    rootLayer->addChild(engine::Node::create(), 0);
    return true;
}

engine::Scene* Scene::createScene(int id, int difficulty) {
    engine::Scene* scene = engine::Scene::createWithPhysics();
    // No gravity: bodies are not pulled down the screen.
    scene->getPhysicsWorld()->setGravity(engine::Vec2(0, 0));
    Scene* battle = Scene::create();
    scene->addChild(battle);
    // On failure the half-built scene is still returned, because the caller needs a screen to
    // push; the statistics call and the window registration below are skipped.
    if (!battle->initScene(id, difficulty)) {
        // Left on the next frame: the navigator is still pushing this screen.
        scene->scheduleOnce([](float) { BattleWindows::get().loadScene(MAIN); }, 0,
                            "leaveBattle");
        return scene;
    }
    JniUtil::stat(4, 1, 1, id);
    // The windows get the layer only once the battle is complete; the destructor takes it back
    // with forgetLayer.
    BattleWindows::get().useLayer(battle->uiLayer);
    battle->uiLayer->setTag(2);
    return scene;
}

// Order matters here: the level record comes first since waves, backgrounds and dialogues are read
// from it, then the hero, who is needed by the entry animation at the end. The fight does not
// start here but in the last step of that animation.
bool Scene::initScene(int id, int diff) {
    UserData* user = UserData::getInstance();
    if (isSkillCntMax) {
        user->addSkillCntByType(2, 3);
        user->addSkillCntByType(1, 3);
    } else {
        user->clearSkillCntByType(1);
        user->clearSkillCntByType(2);
    }
    difficulty = diff;
    addChild(Session::create(id, diff));

    const engine::Size visible = runtime()->getVisibleSize();
    const engine::Vec2 origin = runtime()->getVisibleOrigin();
    const engine::Size win = runtime()->getWinSize();
    // The layer's origin lies at the centre of the visible area and rootLayer is shifted back by
    // half of it. With 1280 x 720 visible and origin (0, 0), the layer is at (640, 360) and
    // rootLayer at (-640, -360), so stage coordinates begin at the lower left corner again.
    setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.5f);
    rootLayer->setPosition(-visible.width * 0.5f, -visible.height * 0.5f);
    addChild(engine::Node::create(), 99);  // the empty menu
    // Bouncing pick-ups stay on screen.
    engine::Node* edge = engine::Node::create();
    edge->setPhysicsBody(engine::PhysicsBody::createEdgeBox(visible, {1.0f, 1.0f, 0.0f}));
    addChild(edge);
    uiLayer->setVisible(false);

    Sys* sys = Sys::getInstance();
    map = sys->getMapById(id);
    if (!map) {
        engine::log("battle %d: no such level", id);
        return false;
    }

    // Groups the spawn rows by wave id, counting up from 0 and stopping at the first id without
    // rows. Ids must therefore run without a gap: with 0, 1 and 3, only waves 0 and 1 are loaded.
    for (int k = 0;; ++k) {
        std::vector<Sys::MapSegSpawn*> wave;
        for (Sys::MapSegSpawn* row : map->spawns)
            if (row->waveId == k) wave.push_back(row);
        if (wave.empty()) break;
        waves.push_back(std::move(wave));
    }

    for (int i = 1; i <= 4; ++i) {
        ReelLayer* reel = ReelLayer::create("scene/scene" + std::to_string(map->bg) + "_" +
                                            std::to_string(i) + ".csb");
        // A level may lack some of the four layers; the others keep their own depth, name and
        // speed. sceneScale looks up "ceng_1" and "ceng_3" by these names.
        if (!reel) continue;
        bgLayer->addChild(reel, i, "ceng_" + std::to_string(i));
        reel->start(kReelSpeeds[i - 1], 0);
    }
    if (engine::Sprite* shade = engine::Sprite::create("res/bgs/zezao_2.png")) {
        shade->setPosition(win.width * 0.5f, win.height * 0.5f);
        uiLayer->addChild(shade, -1);
    }
    stageCentre = engine::Vec2(origin.x + visible.width * 0.5f, win.height * 0.5f);

    UserData::HeroData* record = user->getActiveHero();
    hero = record ? Hero::create(record->id, record->level) : nullptr;
    if (!hero) {
        engine::log("battle %d: no hero to fight with", id);
        return false;
    }
    hero->debugTest();
    hero->initSysData();
    hero->goin();
    if (record->isOpenSecondWeapon()) hero->openSecondWeapon();
    // Hero and artifact wait off screen to the left. The doubled hero scale and the enlarged
    // background are the starting point of the entry animation, which brings both back to 1.
    hero->setPosition(-500, win.height * 0.5f);
    actorLayer->addChild(hero, 2);
    heroes.push_back(hero);
    hero->setScale(2.0f);
    bgLayer->setScale(1.25f);

    if (record->artifactId != 0) {
        artifact =
            Artifact::create(record->artifactId, user->getArtifactLevelById(record->artifactId));
        if (artifact) {
            artifact->goin();
            artifact->start();
            artifact->initSysData();
            artifact->setPosition(-500, win.height * 0.5f + 100);
            actorLayer->addChild(artifact, 2);
        }
    }

    // Entry once the dialogue is over: 1 s to the stage centre, then 0.5 s to x = 100 while hero
    // and background shrink to scale 1. About 1.5 s after the dialogue closes, the HUD is loaded
    // and shown, and start begins the fight.
    playDialog("hero_enter", [this, win] {
        hero->runAction(engine::Sequence::create(
            engine::MoveTo::create(1.0f, stageCentre),
            engine::Together::create(
                {engine::MoveTo::create(0.5f, engine::Vec2(100, win.height * 0.5f)),
                 engine::ScaleTo::create(0.5f, 1.0f), engine::Call::create([this] {
                     bgLayer->runAction(engine::ScaleTo::create(0.5f, 1.0f));
                 })}),
            engine::Call::create([this, win] {
                if (ResCSB* begin = Res::createWithCSB("blazewingUI/Ani_fightBegin.csb")) {
                    begin->getNode()->setPosition(win.width * 0.5f, win.height * 0.5f);
                    uiLayer->addChild(begin->getNode());
                    begin->playOnceThenRemove();
                }
                loadUI();
                uiLayer->setVisible(true);
                start();
            })));
    });

    // Once finishState is 1 or more, windows no longer freeze or resume anything, so the defeat
    // and victory windows leave the held battle as it is.
    events::listen(this, events::kPopWinOpen, [this] {
        if (finishState < 1) pauseScene();
    });
    events::listen(this, events::kPopWinClose, [this] {
        // A declined revive leaves the battle held behind the defeat window.
        if (!BattleWindows::get().anyOpen() && finishState < 1) resumeScene();
    });
    events::listen(this, events::kBuyRevive, [this] {
        if (UserData::HeroData* active = UserData::getInstance()->getActiveHero()) {
            hero->setLevel(active->level);
            hero->initSysData();
        }
    });
    return true;
}

// Called once, at the end of the entry animation, so the events below have no effect on the battle
// before that. No wave is started here: the first update finds monsters and rows empty and calls
// startSpawn itself.
void Scene::start() {
    hero->start();
    if (Session* session = Session::_instance) session->start();

    events::listen(this, events::kMonsterDead,
                   [this](const MonsterDeadEvent& e) { onMonsterDead(e.monster); });
    // The actors stay frozen while the dialogue is open. On a level without this dialogue,
    // playDialog calls back at once and the battle resumes within the same event.
    events::listen(this, events::kBossEnter, [this] {
        pauseScene();
        playDialog("boss_enter", [this] { resumeScene(); });
    });
    events::listen(this, events::kHurtTarget, [this](const HurtTargetEvent& e) {
        onHurtTarget(e.model == hero, e.model, e.hp, e.maxHp);
    });
    events::listen(this, events::kHeroHp,
                   [this](const HeroHpEvent& e) { updateHeroHp(e.hp, e.maxHp); });
    events::listen(this, events::kBossHurt,
                   [this](const BossHurtEvent& e) { updateBossHp(e.hp, e.maxHp); });
    events::listen(this, events::kSkillCdTime,
                   [this](const SkillCdEvent& e) { setSkillCD(e.skillId, e.seconds); });
    events::listen(this, events::kEatProps, [this](int type) { gainProp(type); });
    events::listen(this, events::kSkillCnt, [this](int kind) { updateSkillCnt(kind); });
    events::listen(this, events::kHeroSkillEnd, [this](const Sys::Skill* skill) {
        // Only the last digit of the skill id counts: 1014 and 1015 remove the effect, 1013 does
        // not.
        if (skill && (skill->id % 10 == 4 || skill->id % 10 == 5))
            hero->removeChildByName("propEffect_2");
    });

    engine::TouchAllAtOnceListener* touches = engine::TouchAllAtOnceListener::create();
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t) { onTouchesMoved(t); };
    hub()->addListener(touches, this);
    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [this](engine::KeyCode code) { onKeyReleased(code); };
    hub()->addListener(keys, this);

    hero->startAttack();
    if (artifact) artifact->startAttack();
    scheduleUpdate();
}

void Scene::update(float dt) {
    // Done before the hold check, so effects stay aligned with the actors even while the battle is
    // held.
    effectsLayer->setPosition(actorLayer->getPosition());
    if (pauseCount >= 1) return;
    if (finishState == 2) {
        // Moving on from 2 makes sure the end is handled once; 12 still counts as finished for the
        // tests on finishState >= 1.
        finishState = 12;
        if (hero->hp < 1) {
            engine::log("battle %d lost", map ? map->id : 0);
            // This hold lasts through the 1 s wait and the revive window, and is released only by
            // the window's callback. The action still runs meanwhile, since pauseCount stops
            // update but not the layer's actions.
            pauseCount += 1;
            spawnNode->pause();
            runAction(
                engine::Sequence::create(engine::Wait::create(1.0f), engine::Call::create([this] {
                                             BattleWindows::get().showRevive([this] {
                                                 releaseHold();
                                                 spawnNode->resume();
                                             });
                                         })));
        } else {
            playDialog("map_end", [this] {
                if (Session* session = Session::_instance) {
                    // The session is closed before heroGoOff, which later compares the hero's
                    // level with the one from before the battle.
                    session->finish();
                    engine::log("battle %d won, %d stars", session->mapId,
                                session->result ? session->result->stars : 0);
                    // Saved now, while nothing is being played.
                    UserData::getInstance()->saveData();
                }
                hero->unscheduleUpdate();
                runAction(engine::Sequence::create(engine::Wait::create(2.0f),
                                                   engine::Call::create([this] { heroGoOff(); })));
            });
        }
    }
    // Cool-downs stand still during a hold but go on after the end has been taken up, as the
    // finishState test comes after them.
    checkSkillCD(dt);
    if (finishState >= 1) return;
    // A boss is no longer tracked once it is a target, is gone or has no parent. Walking from the
    // back keeps the remaining indices valid when an entry is erased.
    for (std::size_t i = bossesInFlight.size(); i-- > 0;) {
        Monster* boss = bossesInFlight.at(i);
        const bool arrived = std::find(monsters.begin(), monsters.end(), boss) != monsters.end();
        if (arrived || boss->gone || !boss->getParent()) bossesInFlight.eraseAt(i);
    }
    // Between its birth and its arrival a boss is in neither monsters nor, after its row's last
    // birth, activeRows. Without the third test the next wave would start, or the battle be won,
    // while it flies in.
    const bool clear = monsters.empty() && activeRows.empty() && bossesInFlight.empty();
    if (clear) startSpawn();
    // Tested again because startSpawn may just have filled activeRows. With 3 waves, starting the
    // last one sets waveIndex to 3, but its rows keep the battle open; only when they and their
    // monsters are gone does the next clear frame finish the game.
    if (clear && monsters.empty() && activeRows.empty() &&
        waveIndex >= static_cast<int>(waves.size()))
        finishGame();
}

void Scene::startSpawn() {
    if (waveIndex < static_cast<int>(waves.size())) {
        activeRows.clear();
        currentWave = waves[static_cast<std::size_t>(waveIndex)];
        waveIndex += 1;
        engine::log("wave %d/%d", waveIndex, static_cast<int>(waves.size()));
        events::raise(events::kSpawnMonster, waveIndex);
        for (Sys::MapSegSpawn* row : currentWave) {
            rowIndex[row->id] = 0;
            engine::RefPtr<Sys::MapSegSpawn> keep(row);
            // A row with cnt 3 gets repeat 2, one firing plus two more, which matches birthEnemy
            // ending the row when its index reaches 3.
            const unsigned repeat = static_cast<unsigned>(row->cnt - 1);
            // The callback owns a reference to its row and looks the counter up by id at each
            // firing, so birthEnemy advances the entry in rowIndex itself.
            spawnNode->schedule(
                [this, keep](float dt) { birthEnemy(dt, keep.get(), rowIndex[keep->id]); },
                row->span, repeat, std::max(row->delay, kNoDelay), spawnKey(row));
            activeRows.pushBack(row);
        }
    }
    // One warning per wave is enough, however many rows bring the boss. After the last wave
    // activeRows is empty and this does nothing.
    for (Sys::MapSegSpawn* row : activeRows) {
        if (map && row->enemyId == map->bossId) {
            earlyWarning();
            break;
        }
    }
    std::vector<Sys::MapSegSpawn*> rows;
    for (Sys::MapSegSpawn* row : activeRows) rows.push_back(row);
    startWaveWeather(rows);
}

void Scene::birthEnemy(float /*dt*/, Sys::MapSegSpawn* row, int& index) {
    // Ending the row below drops the timer with its callback and the entry in activeRows, and with
    // them their references; this one keeps the row valid until the function returns.
    engine::RefPtr<Sys::MapSegSpawn> keep(row);
    // The replacement is written into the record itself, so later births of this row see 110 as
    // well.
    if (row->enemyId == 0) row->enemyId = 110;
    if (row->enemyId == map->bossId) showBossHp(0);
    // Any difficulty above 0 doubles the level: 12 becomes 24.
    const int level = map->enemyLevel * (difficulty > 0 ? 2 : 1);
    Monster* monster = Sys::getInstance()->getMonsterById(row->enemyId)
                           ? Monster::create(row->enemyId, level, 0)
                           : nullptr;
    if (monster) {
        const float i = static_cast<float>(index);
        // Each further monster of a row is shifted by one more offset. With birthpoint.x 18 and
        // offset.x 1, the third one (index 2) appears at (2 * 1 + 18) * 107 = 2140.
        monster->setPosition((i * row->offset.x + row->birthpoint.x) * kGrid,
                             (i * row->offset.y + row->birthpoint.y) * kGrid);
        monster->inScene(row, index);
        monster->setHero(hero);
        actorLayer->addChild(monster, 1);
        if (monster->isBoss()) bossesInFlight.pushBack(monster);
    } else {
        engine::log("spawn row %d: no monster %d", row->id, row->enemyId);
    }
    // Counted even when no monster could be made; otherwise a row with an unknown id would never
    // leave activeRows and its wave would never end.
    index += 1;
    if (static_cast<float>(index) >= row->cnt) {
        spawnNode->unschedule(spawnKey(row));
        activeRows.eraseObject(row);
    }
}

void Scene::earlyWarning() {
    SoundMgr::playBgMusic("bgm_bossbattle");
    ResCSB* warning = Res::createWithCSB("blazewingUI/Ani_warning.csb");
    // The boss music has already changed by now, whether or not the layout loads.
    if (!warning) return;
    const engine::Size visible = runtime()->getVisibleSize();
    warning->getNode()->setPosition(visible.width - 100, visible.height - 60);
    warning->playOnce();
    effectsLayer->addChild(warning->getNode(), 0, "warning");
}

void Scene::showBossHp(int /*unused*/) {
    if (engine::Node* panel = hudNode("Com_bossHpTitle")) panel->setVisible(true);
    // Ends the warning that earlyWarning put up under this name when the wave started.
    effectsLayer->removeChildByName("warning");
    events::raise(events::kBossAppear, map);
}

void Scene::onMonsterDead(Monster* monster) {
    Sys::MapSegSpawn* row = monster ? monster->row : nullptr;
    // One drop per row, not per monster: the first death of a row leaves the block and later ones
    // find its id in droppedRows. Rows with dropId 0 leave nothing.
    if (!row || droppedRows.count(row->id) || row->dropId == 0) return;
    droppedRows.insert(row->id);
    const engine::Size visible = runtime()->getVisibleSize();
    engine::Vec2 p = monster->getPosition();
    // A monster may die outside the screen; the block is put 20 px inside the edge it passed. At a
    // visible width of 1280, x = 1400 becomes 1260.
    if (p.x > visible.width) p.x = visible.width - 20;
    if (p.y > visible.height) p.y = visible.height - 20;
    if (p.y < 0) p.y = 20;
    if (p.x < 0) p.x = 20;
    EnergyBlock* block = EnergyBlock::create(static_cast<int>(row->dropId));
    block->setPosition(p);
    actorLayer->addChild(block, 1);
    // energyBlocks holds plain pointers, so the list takes its own reference, given back by
    // removeEnergyBlock or the destructor.
    block->retain();
    energyBlocks.push_back(block);
}

void Scene::finishGame() {
    ++finishGameCalls;
    SoundMgr::playSound("battleend");
    if (hero) hero->removeChildByName("propEffect_2");
    finishState = 2;
}

void Scene::heroGoOff() {
    SoundMgr::playSound("flyOut");
    hero->stopAndRecover();
    hero->goin();
    const engine::Size win = runtime()->getWinSize();
    // Flight time grows with the screen width: 1280 gives 1.28 s. The scaling beside it takes 0.5
    // + 1.0 s, so the group lasts 1.5 s; after 0.3 s the background shrinks back for 0.64 s, and
    // the windows follow 1 s after that.
    const float t = win.width / 1000.0f;
    engine::RefPtr<Hero> keep(hero);
    hero->runAction(engine::Sequence::create(
        engine::Together::create(
            {engine::Call::create(
                 [this, t] { bgLayer->runAction(engine::ScaleTo::create(t * 0.5f, 1.3f)); }),
             engine::EaseBackIn::create(
                 engine::MoveTo::create(t, engine::Vec2(win.width + 400, hero->getPositionY()))),
             engine::Sequence::create(
                 engine::Wait::create(0.5f),
                 engine::EaseQuinticIn::create(engine::ScaleTo::create(1.0f, 2.0f)))}),
        engine::Wait::create(0.3f), engine::Call::create([this, t] {
            bgLayer->runAction(engine::ScaleTo::create(t * 0.5f, 1.0f));
        }),
        engine::Wait::create(t * 0.5f + 1.0f), engine::Call::create([keep] {
            Session* session = Session::_instance;
            UserData::HeroData* active = UserData::getInstance()->getActiveHero();
            // A level gained in this battle is shown first, and closing that window leads on to
            // the victory window. Without a session the victory window comes directly.
            if (session && active && session->heroLevelBefore < active->level)
                BattleWindows::get().showLevelUp(keep->id, [] { BattleWindows::get().showWin(); });
            else
                BattleWindows::get().showWin();
        })));
}

void Scene::playDialog(const std::string& key, std::function<void()> done) {
    // The hold is taken before the lookup so that both ways out, with and without a dialogue,
    // release exactly one. It is released before done runs, so done may take holds of its own. An
    // unknown key leaves id at 0.
    pauseCount += 1;
    int id = 0;
    if (map) {
        if (key == "hero_enter")
            id = map->dlgHeroEnter;
        else if (key == "boss_enter")
            id = map->dlgBossEnter;
        else if (key == "map_end")
            id = map->dlgMapEnd;
    }
    if (!Sys::getInstance()->getDialogById(id)) {
        releaseHold();
        done();
        return;
    }
    engine::Node* dialog = BattleWindows::get().createStoryDialog(id, [this, done] {
        releaseHold();
        done();
    });
    if (dialog) dialogLayer->addChild(dialog);
}

void Scene::releaseHold() {
    // resumeScene may have cleared the count while a hold was still open. Its late release would
    // give -1 without the limit, and the next hold would then reach only 0 and not stop the
    // battle.
    pauseCount = std::max(0, pauseCount - 1);
}

// Freezes spawn timers, actors and pick-ups but takes no hold: pauseCount is unchanged, so update
// goes on unless something else holds it.
void Scene::pauseScene() {
    spawnNode->pause();
    pauseNode(actorLayer);
    for (Model* m : monsters) pauseNode(m);
    for (EnergyBlock* block : energyBlocks) block->pauseEnergy();
}

void Scene::resumeScene() {
    spawnNode->resume();
    resumeNode(actorLayer);
    for (Model* m : monsters) resumeNode(m);
    for (EnergyBlock* block : energyBlocks) block->resumeEnergy();
    // Drops all holds at once, not just one; code that must leave other holds in place uses
    // releaseHold.
    pauseCount = 0;
}

bool Scene::isFreeSkillLevel() const {
    return map && map->areaId == Sys::Map::SPECIAL_AREA;
}

void Scene::monsterLeft(Monster* monster) {
    leftMonsters.push_back(monster);
}

void Scene::removeTarget(Model* model) {
    // Raised on every call, even when neither list contains the model.
    ++Model::placementStamp;
    monsters.erase(std::remove(monsters.begin(), monsters.end(), model), monsters.end());
    heroes.erase(std::remove(heroes.begin(), heroes.end(), model), heroes.end());
}

void Scene::removeEnergyBlock(EnergyBlock* block) {
    auto it = std::find(energyBlocks.begin(), energyBlocks.end(), block);
    // A block that is not listed was already given back, so a repeated call does nothing.
    if (it == energyBlocks.end()) return;
    energyBlocks.erase(it);
    block->release();
}

}  // namespace game
