#pragma once
// The battle's custom events and their payloads (raised through events::raise,
// common/RunningEvents.h).

#include "data/Sys.h"
#include "engine/event/TypedEvent.h"

namespace game {

class Model;
class Monster;

// Payload of "hurt_target": the struck model after the hit.
struct HurtTargetEvent {
    bool crit = false;
    int maxHp = 0;
    int hp = 0;
    int damage = 0;
    Model* model = nullptr;
};
// Payload of "boss_hurt".
struct BossHurtEvent {
    bool crit = false;
    int maxHp = 0;
    int hp = 0;
    int damage = 0;
};
// Payload of "skill_cdTime".
struct SkillCdEvent {
    int skillId = 0;
    int seconds = 0;
};
// Payload of "HERO_HP": the hit points the bar shows.
struct HeroHpEvent {
    int hp = 0;
    int maxHp = 0;
};
// Payload of "monster_dead".
struct MonsterDeadEvent {
    Monster* monster = nullptr;
    int modelId = 0;
};

}  // namespace game

namespace events {

inline constexpr engine::TypedEvent<game::HurtTargetEvent> kHurtTarget{"hurt_target"};
inline constexpr engine::TypedEvent<game::BossHurtEvent> kBossHurt{"boss_hurt"};
inline constexpr engine::TypedEvent<game::SkillCdEvent> kSkillCdTime{"skill_cdTime"};
inline constexpr engine::TypedEvent<game::HeroHpEvent> kHeroHp{"HERO_HP"};
inline constexpr engine::TypedEvent<game::MonsterDeadEvent> kMonsterDead{"monster_dead"};
// Nothing raises it; projectiles listen for their shooter's death.
inline constexpr engine::TypedEvent<const game::Model*> kHeroDead{"hero_dead"};
// The action id.
inline constexpr engine::TypedEvent<int> kHeroActionBegin{"hero_action_begin"};
// The segment that ended the action.
inline constexpr engine::TypedEvent<const Sys::ActionSeg*> kHeroActionEnd{"hero_action_end"};
// The skill id.
inline constexpr engine::TypedEvent<int> kHeroSkillBegin{"hero_skill_begin"};
inline constexpr engine::TypedEvent<const Sys::Skill*> kHeroSkillEnd{"hero_skill_end"};
inline constexpr engine::TypedEvent<> kBossEnter{"boss_enter"};
// The pick-up type.
inline constexpr engine::TypedEvent<int> kEatProps{"EAT_PROPS"};
// The number of the wave starting, from 1.
inline constexpr engine::TypedEvent<int> kSpawnMonster{"Spawn_Monster"};
// The level being played.
inline constexpr engine::TypedEvent<const Sys::Map*> kBossAppear{"boss_appear"};
// The session's hit count.
inline constexpr engine::TypedEvent<int> kContHit{"cont_hit"};

}  // namespace events
