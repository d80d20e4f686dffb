/*
 * Drives one battle from outside, called once after each frame. afterFrame() waits for the title
 * page, asks for the level, and then compares the battle's state with what it kept from the frame
 * before to count damage, revives, beam ticks, hits and shots. The outcome and the stars arrive by
 * another way, through a log sink that reads the battle's own result lines. report() prints the
 * totals at the end.
 */
#include "hostapi/BattleRun.h"

#include <cstdio>
#include <cstring>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "game/Hero.h"
#include "game/LaserAttack.h"
#include "game/Monster.h"
#include "game/RangedAttack.h"
#include "game/Scene.h"
#include "game/TrackAttack.h"
#include "loading/Autoplay.h"
#include "loading/Loading.h"
#include "player/UserData.h"
#include "ui/SceneLoader.h"

namespace host {

namespace {

// Marks a projectile as counted; projectiles carry no tag of their own.
constexpr int kCountedTag = 0x5107;

Loading* findLoading(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* loading = dynamic_cast<Loading*>(node)) return loading;
    for (engine::Node* child : node->getChildren())
        if (Loading* found = findLoading(child)) return found;
    return nullptr;
}

// A node that is none of the three projectile classes leaves shooter null and is not counted, and
// neither is a projectile whose shooter is gone.
bool heroShot(engine::Node* node) {
    game::Model* shooter = nullptr;
    if (auto* shot = dynamic_cast<game::RangedAttack*>(node))
        shooter = shot->shooter.get();
    else if (auto* track = dynamic_cast<game::TrackAttack*>(node))
        shooter = track->shooter.get();
    else if (auto* laser = dynamic_cast<game::LaserAttack*>(node))
        shooter = laser->shooter.get();
    return shooter && shooter->isHero();
}

}  // namespace

BattleRun::BattleRun(int level, bool hard) : level_(level), difficulty_(hard ? 1 : 0) {
    // The text after the number keeps levels apart: "battle 1 won, " is no prefix of "battle 12
    // won, ". These strings have to match the wording of the logged result lines, or the result
    // stays "timeout".
    const std::string won = "battle " + std::to_string(level) + " won, ";
    const std::string lost = "battle " + std::to_string(level) + " lost";
    // The sink captures this, so it must be removed before the object goes, which the destructor
    // does.
    sink_ = engine::addLogSink([this, won, lost](const std::string& line) {
        if (line.rfind(won, 0) == 0) {
            result_ = "won";
            clockRunning_ = false;
            // Reads the number right after the prefix, so "battle 7 won, 3" sets stars_ to 3.
            // Without a number there stars_ keeps its value.
            std::sscanf(line.c_str() + won.size(), "%d", &stars_);
        } else if (line.rfind(lost, 0) == 0) {
            result_ = "lost";
            clockRunning_ = false;
        }
    });
}

BattleRun::~BattleRun() {
    engine::removeLogSink(sink_);
}

void BattleRun::afterFrame(double step) {
    if (!requested_) {
        // Once the title page has loaded what every screen needs and waits for its tap, the
        // level is asked for in its place (the pilot, if any, has not tapped yet).
        engine::Runtime* runtime = engine::Runtime::peekInstance();
        Loading* title = runtime ? findLoading(runtime->getRunningScene()) : nullptr;
        if (title && title->isWaitingForTap()) {
            // Set before the checks, so the level is asked for once even when it is refused.
            requested_ = true;
            if (!prepareFlight()) {
                ended_ = true;
                return;
            }
            SceneLoader::loadScene(LOADING,
                                   engine::ValueMap{{"id", level_}, {"difficulty", difficulty_}});
        }
        return;
    }
    game::Scene* battle = game::Scene::getInstance();
    if (!battle) {
        // A missing battle ends the run only after one was seen and its outcome was logged. Before
        // that it may still be loading, so the run goes on waiting.
        if (battleSeen_ && result_ != "timeout") ended_ = true;
        if (Autoplay::hasRoadEnded()) ended_ = true;
        return;
    }
    if (!battleSeen_) {
        battleSeen_ = true;
        clockRunning_ = true;
    }
    // The sink stops this clock when the outcome is logged, so time spent on the result afterwards
    // is not counted.
    if (clockRunning_) seconds_ += step;
    if (battle->hero) {
        const int hp = battle->hero->hp;
        // Only a drop on the same hero counts: 100 to 80 adds 20, while a rise subtracts nothing.
        // A hero at a new address is not compared with the old one's hit points.
        if (battle->hero == hero_ && hp < heroHp_) damage_ += heroHp_ - hp;
        // A revive brings the fallen hero back (or a new one in its place).
        if (hero_ && heroHp_ <= 0 && hp > 0) ++revives_;
        hero_ = battle->hero;
        heroHp_ = hp;
    }
    // A beam keeps what it hit until its interval ends: each new entry is one tick landed.
    std::map<const game::LaserAttack*, float> onHero;
    for (game::Model* monster : battle->monsters) {
        for (game::LaserAttack* beam : monster->lasers) {
            if (!battle->hero || !beam->hitList.contains(battle->hero)) continue;
            onHero[beam] = beam->cycleTimer;
            auto before = beamsOnHero_.find(beam);
            // The same tick while the timer keeps rising: 0.1 then 0.2 adds nothing, but 0.3 then
            // 0.1 is a new interval and counts. A beam not on the hero last frame counts at once.
            if (before != beamsOnHero_.end() && beam->cycleTimer >= before->second) continue;
            ++beamTicks_;
            if (game::Monster* shooter = monster->asMonster(); shooter && shooter->isBoss())
                ++bossBeamTicks_;
        }
    }
    // Replacing the whole map forgets beams that no longer hold the hero, so their next contact
    // counts as new.
    beamsOnHero_ = std::move(onHero);
    std::map<const game::Model*, int> seen;
    for (game::Model* monster : battle->monsters) {
        auto before = monsterHp_.find(monster);
        // One hit per monster and frame, however large the drop or however many shots caused it. A
        // monster first seen this frame has nothing to compare with.
        if (before != monsterHp_.end() && monster->hp < before->second) ++hits_;
        seen[monster] = monster->hp;
    }
    monsterHp_ = std::move(seen);
    if (battle->actorLayer) {
        for (engine::Node* node : battle->actorLayer->getChildren()) {
            // Looks at direct children of the layer only. The tag makes a shot count once over its
            // whole flight, and it replaces any tag the node had.
            if (node->getTag() == kCountedTag || !heroShot(node)) continue;
            node->setTag(kCountedTag);
            ++shots_;
        }
    }
}

bool BattleRun::prepareFlight() {
    Sys* sys = Sys::getInstance();
    // The level is checked before a trial hero is set, so a refused level does not change the
    // profile's hero.
    if (!sys->getMapById(level_)) {
        engine::log("blazewing: --battle %d: no such level in sys_maps.xml", level_);
        refused_ = true;
        return false;
    }
    UserData* user = UserData::getInstance();
    // A new profile's current hero is an empty record (id 0), not a hero to fly.
    const UserData::HeroData* active = user->getActiveHero();
    if (active && active->id != 0) return true;
    // A designer may start any level from an empty folder: the table's first hero stands in.
    const std::vector<Sys::Hero*>& heroes = sys->getHeroList();
    if (heroes.empty()) {
        engine::log("blazewing: --battle %d: the profile owns no hero and sys_heros.xml has none", level_);
        refused_ = true;
        return false;
    }
    user->setTrialHero(heroes.front()->id);
    engine::log("battle %d: the profile owns no hero; hero %d flies as a trial hero at level 1", level_,
                heroes.front()->id);
    return true;
}

void BattleRun::report(uint64_t framesRun) const {
    // A refused run never reached a battle, so it has no result to print; exitCode() tells of it
    // instead.
    if (refused_) return;
    engine::log(
        "battle result: level %d difficulty %d result %s seconds %.2f damage %d shots %d hits %d "
        "stars %d revives %d frames %llu",
        level_, difficulty_, result_.c_str(), seconds_, damage_, shots_, hits_, stars_, revives_,
        static_cast<unsigned long long>(framesRun));
    engine::log("battle beams: level %d ticks %d boss %d", level_, beamTicks_, bossBeamTicks_);
}

}  // namespace host
