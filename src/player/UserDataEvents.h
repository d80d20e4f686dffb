#pragma once
// The events the profile raises on every change (through events::raise, common/RunningEvents.h).

#include "engine/event/TypedEvent.h"

namespace events {

// Currencies: the amount added or spent, except gold's signed change (+n on a gain, -n on a
// spend).
inline constexpr engine::TypedEvent<int> kUdcGold{"UDC_GOLD"};
inline constexpr engine::TypedEvent<int> kUdcGem{"UDC_GEM"};
inline constexpr engine::TypedEvent<int> kUdcEp{"UDC_EP"};
inline constexpr engine::TypedEvent<int> kUdcLollipop{"UDC_LOLLIPOP"};
inline constexpr engine::TypedEvent<int> kUdcIntegral{"UDC_INTEGRAL"};
// The points added, after "UDC_INTEGRAL".
inline constexpr engine::TypedEvent<int> kAddIntegral{"ADD_INTEGRAL"};
inline constexpr engine::TypedEvent<int> kUdcMedal{"UDC_MEDAL"};
// Heroes: the hero id.
inline constexpr engine::TypedEvent<int> kUdcAddHero{"UDC_ADDHERO"};
inline constexpr engine::TypedEvent<int> kUdcHero{"UDC_HERO"};
inline constexpr engine::TypedEvent<int> kUdcTrialHero{"UDC_TRIAL_HERO"};
// The hero's new experience, and its new level (from maxLevel: the levels asked for).
inline constexpr engine::TypedEvent<int> kHeroExp{"HERO_EXP"};
inline constexpr engine::TypedEvent<int> kHeroLevel{"HERO_LEVEL"};
inline constexpr engine::TypedEvent<> kHeroFight{"HERO_FIGHT"};
inline constexpr engine::TypedEvent<> kHeroSkill{"HERO_SKILL"};
inline constexpr engine::TypedEvent<> kSecondWeapans{"secondWeapans"};
// The artifact id, 0 after a removal.
inline constexpr engine::TypedEvent<int> kArtifact{"ARTIFACT"};
inline constexpr engine::TypedEvent<> kArtifactLevel{"ARTIFACT_LEVEL"};
// The change of pieces.
inline constexpr engine::TypedEvent<int> kUdcChips{"UDC_CHIPS"};
// The badge node id.
inline constexpr engine::TypedEvent<int> kNodeId{"NODE_ID"};
// The skill kind whose charges changed.
inline constexpr engine::TypedEvent<int> kSkillCnt{"SkillCnt"};
// Counters and ids, each event carrying the new value.
inline constexpr engine::TypedEvent<int> kNewbieGuideCnt{"newbieGuideCnt"};
inline constexpr engine::TypedEvent<int> kLuckyDrawCnt{"luckyDrawCnt"};
inline constexpr engine::TypedEvent<int> kFreeLuckyDrawCnt{"FreeLuckyDrawCnt"};
inline constexpr engine::TypedEvent<int> kSignInCnt{"SignInCnt"};
inline constexpr engine::TypedEvent<int> kOnlineAwardId{"OnlineAwardId"};
inline constexpr engine::TypedEvent<int> kAreaAwardId{"AreaAwardId"};
inline constexpr engine::TypedEvent<> kFirstOpenGifts{"firstOpenGifts"};
// A revive reward raised the hero in the running battle.
inline constexpr engine::TypedEvent<> kBuyRevive{"BUY_REVIVE"};

}  // namespace events
