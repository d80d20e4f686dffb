#pragma once
// Target selection of the projectiles: which of a shooter's targets a box or square meets.
// One place, so that a broad phase can replace the pass over every target without changing
// which target is picked.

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

// The targets not in `skip` with |x − c.x| ≤ range and |y − c.y| ≤ range, in list order.
std::vector<Model*> targetsInSquare(const std::vector<Model*>& targets, const engine::Vec2& c,
                                    float range, const std::unordered_set<Model*>* skip);

}  // namespace game
