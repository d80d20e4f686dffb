#pragma once
// The phone host's two directions, for a program that stands in for it: the entry points
// into the game (HostEntry) and the hooks the game's calls to the host go through (JniUtil).

#include "bridge/HostEntry.h"
#include "common/JniUtil.h"
