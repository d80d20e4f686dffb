#pragma once
// Events only the screens hear, raised by the host by name.

#include "engine/event/TypedEvent.h"

namespace events {

// A gift bag changed: the level map reloads.
inline constexpr engine::TypedEvent<> kGiftbagId{"GiftbagId"};

}  // namespace events
