#include "game/TargetPick.h"

#include <cmath>

#include "game/Model.h"

namespace game {

engine::Rect hitBodyBox(Model& target) {
    const int w = target.getHitBodyWidth();
    const int h = target.getHitBodyHeight();
    return engine::Rect(target.getPositionX() - w / 2, target.getPositionY() - h / 2,
                        static_cast<float>(w), static_cast<float>(h));
}

Model* firstTargetInFlight(const std::vector<Model*>& targets, const engine::Rect& box,
                           int direction, const std::unordered_set<Model*>& skip) {
    Model* chosen = nullptr;
    for (Model* t : targets) {
        if (skip.count(t)) continue;
        if (!box.intersectsRect(hitBodyBox(*t))) continue;
        if (!chosen) {
            chosen = t;
            continue;
        }
        const float x = t->getPositionX();
        const float best = chosen->getPositionX();
        if (direction == 1 ? x < best : x > best) chosen = t;
    }
    return chosen;
}

std::vector<Model*> targetsInSquare(const std::vector<Model*>& targets, const engine::Vec2& c,
                                    float range, const std::unordered_set<Model*>* skip) {
    std::vector<Model*> out;
    for (Model* t : targets) {
        if (skip && skip->count(t)) continue;
        if (std::fabs(t->getPositionX() - c.x) <= range &&
            std::fabs(t->getPositionY() - c.y) <= range)
            out.push_back(t);
    }
    return out;
}

}  // namespace game
