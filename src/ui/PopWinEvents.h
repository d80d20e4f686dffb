#pragma once
// What the shop and gift windows announce to the screens behind them.

#include "engine/event/TypedEvent.h"

namespace events {

// A flash-sale purchase: the hub ends the sale.
inline constexpr engine::TypedEvent<> kRefreshFlashSale{"refreshFlashSale"};
// A time-limited reward was taken: the level map refreshes its cards.
inline constexpr engine::TypedEvent<> kGetTimeLimitPassAward{"GET_TIME_LIMIT_PASS_AWARD"};
// The second weapon was opened.
inline constexpr engine::TypedEvent<> kBuyWeapon{"BUYWEAPON"};

}  // namespace events
