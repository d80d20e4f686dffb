#pragma once
// Every action the engine offers: instant, timed, composite and eased.

#include "engine/sched/Action.h"
#include "engine/sched/CompositeActions.h"
#include "engine/sched/EaseActions.h"
#include "engine/sched/InstantActions.h"
#include "engine/sched/IntervalActions.h"
