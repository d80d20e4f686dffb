#pragma once
// The window framework's traffic: a window finished opening, a window closed. The battle holds
// its fight while windows are open.

#include "engine/event/TypedEvent.h"

namespace events {

inline constexpr engine::TypedEvent<> kPopWinOpen{"POPWIN_OPEN"};
inline constexpr engine::TypedEvent<> kPopWinClose{"POPWIN_CLOSE"};

}  // namespace events
