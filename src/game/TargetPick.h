#pragma once
// Target selection of the projectiles: which of a shooter's targets a box or square meets.
// The battle's own lists go through its broad phase (TargetIndex); any other list, and the
// plain pass the broad phase must agree with, go through every target.

#include <unordered_set>
#include <vector>

#include "engine/base/Math.h"

namespace game {

class Model;

// The hit body of a target as the straight shots see it: from (x − w/2, y − h/2), size w × h.
engine::Rect hitBodyBox(Model& target);

// Among the targets not in `skip` whose hit body overlaps `box` (touching counts), the first
// met in flight: the smallest x moving right (direction 1), the largest moving left; on equal
// x the earlier in list order. Null when none overlaps.
Model* firstTargetInFlight(const std::vector<Model*>& targets, const engine::Rect& box,
                           int direction, const std::unordered_set<Model*>& skip);
Model* firstTargetInFlightPlain(const std::vector<Model*>& targets, const engine::Rect& box,
                                int direction, const std::unordered_set<Model*>& skip);

// The targets not in `skip` with |x − c.x| ≤ range and |y − c.y| ≤ range, in list order.
std::vector<Model*> targetsInSquare(const std::vector<Model*>& targets, const engine::Vec2& c,
                                    float range, const std::unordered_set<Model*>* skip);
std::vector<Model*> targetsInSquarePlain(const std::vector<Model*>& targets, const engine::Vec2& c,
                                         float range, const std::unordered_set<Model*>* skip);

// Indices (in list order) of the targets whose model rectangle may overlap one of `areas`; every
// index for a list without a broad phase.
std::vector<int> candidatesByModelRect(const std::vector<Model*>& targets,
                                       const std::vector<engine::Rect>& areas);

// Whether the address `model` is in the list now (compared by address only: `model` may be
// gone and is never read).
bool isAmongTargets(const std::vector<Model*>& targets, const Model* model);

}  // namespace game
