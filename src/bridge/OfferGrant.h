#pragma once
// The one way a window hands the player an offer's content: the grant is queued on the
// channel, applied by the next dispatcher call, and announced with OFFER_GRANTED after it.

#include "engine/event/TypedEvent.h"

// Shop types: 1 gift bag, 2 gold or gem pack, 3 revive pack, 4 hero level pack (shopId is the
// hero), 9 currency pack (shopId 1–6, `count` the amount). `source` names the calling window
// and changes nothing.
void OfferGrant(int shopType, int shopId, int count, int source);

inline constexpr engine::TypedEvent<> OFFER_GRANTED{"OFFER_GRANTED"};
