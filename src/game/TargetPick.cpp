/*
 * Picks targets for projectiles by box, by square or by address. The address of the list decides
 * the path: the scene's monsters and heroes go through their TargetIndex, refreshed first, and
 * other lists are walked whole. In firstTargetInFlight() and targetsInSquare() both paths make the
 * same exact test in the same order, so a change to one path has to be made in the other.
 */
#include "game/TargetPick.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "game/Model.h"
#include "game/Scene.h"
#include "game/TargetIndex.h"

namespace game {

namespace {

// The battle's index for one of its own lists, brought up to date; null for other lists.
TargetIndex* indexFor(const std::vector<Model*>& targets) {
    Scene* scene = Scene::_instance;
    if (!scene) return nullptr;
    TargetIndex* index = nullptr;
    // Compares the identity of the vector, not its contents: a copy of scene->monsters gets no
    // index and takes the full pass.
    if (&targets == &scene->monsters) index = &scene->monstersIndex;
    if (&targets == &scene->heroes) index = &scene->heroesIndex;
    if (index) index->refresh(targets);
    return index;
}

bool inSquare(Model* t, const engine::Vec2& c, float range) {
    return std::fabs(t->getPositionX() - c.x) <= range &&
           std::fabs(t->getPositionY() - c.y) <= range;
}

// Keeps the earlier of two overlapping targets unless the later one is met first.
Model* firstMet(Model* chosen, Model* t, int direction) {
    if (!chosen) return t;
    const float x = t->getPositionX();
    const float best = chosen->getPositionX();
    // Strict comparisons leave the earlier target chosen on equal x. Moving right with 300 chosen,
    // a target at 250 replaces it and another at 300 does not. A direction other than 1 counts as
    // left.
    return (direction == 1 ? x < best : x > best) ? t : chosen;
}

}  // namespace

engine::Rect hitBodyBox(Model& target) {
    const int w = target.getHitBodyWidth();
    const int h = target.getHitBodyHeight();
    // The halves are integer divisions, so an odd size leans toward larger coordinates: w = 5 at x
    // = 100 gives a box from 98 to 103.
    return engine::Rect(target.getPositionX() - w / 2, target.getPositionY() - h / 2,
                        static_cast<float>(w), static_cast<float>(h));
}

Model* firstTargetInFlightPlain(const std::vector<Model*>& targets, const engine::Rect& box,
                                int direction, const std::unordered_set<Model*>& skip) {
    Model* chosen = nullptr;
    for (Model* t : targets) {
        if (skip.count(t)) continue;
        if (box.intersectsRect(hitBodyBox(*t))) chosen = firstMet(chosen, t, direction);
    }
    return chosen;
}

Model* firstTargetInFlight(const std::vector<Model*>& targets, const engine::Rect& box,
                           int direction, const std::unordered_set<Model*>& skip) {
    TargetIndex* index = indexFor(targets);
    if (!index) return firstTargetInFlightPlain(targets, box, direction, skip);
    thread_local std::vector<int> found;
    index->queryBodies(box, found);
    Model* chosen = nullptr;
    for (int i : found) {
        Model* t = targets[static_cast<std::size_t>(i)];
        if (skip.count(t)) continue;
        // The grid only proposes candidates; the overlap is decided here on the model's present
        // body, as in the plain pass.
        if (box.intersectsRect(hitBodyBox(*t))) chosen = firstMet(chosen, t, direction);
    }
    return chosen;
}

std::vector<int> candidatesByModelRect(const std::vector<Model*>& targets,
                                       const std::vector<engine::Rect>& areas) {
    std::vector<int> out;
    TargetIndex* index = indexFor(targets);
    if (!index) {
        for (std::size_t i = 0; i < targets.size(); ++i) out.push_back(static_cast<int>(i));
        return out;
    }
    // Each answer is in list order without repeats, so their union is a merge.
    thread_local std::vector<int> found, merged;
    for (const engine::Rect& area : areas) {
        index->queryModelRects(area, found);
        merged.clear();
        // With out {1, 4} and found {2, 4} the merge gives {1, 2, 4}. set_union needs both inputs
        // sorted, which list order provides.
        std::set_union(out.begin(), out.end(), found.begin(), found.end(),
                       std::back_inserter(merged));
        out.swap(merged);
    }
    return out;
}

bool isAmongTargets(const std::vector<Model*>& targets, const Model* model) {
    // Refreshing reads the listed models and not `model` itself, so the address of a model that
    // has left the list may be asked about.
    if (TargetIndex* index = indexFor(targets)) return index->contains(targets, model);
    return std::find(targets.begin(), targets.end(), model) != targets.end();
}

std::vector<Model*> targetsInSquarePlain(const std::vector<Model*>& targets, const engine::Vec2& c,
                                         float range, const std::unordered_set<Model*>* skip) {
    std::vector<Model*> out;
    for (Model* t : targets) {
        if (skip && skip->count(t)) continue;
        if (inSquare(t, c, range)) out.push_back(t);
    }
    return out;
}

std::vector<Model*> targetsInSquare(const std::vector<Model*>& targets, const engine::Vec2& c,
                                    float range, const std::unordered_set<Model*>* skip) {
    TargetIndex* index = indexFor(targets);
    // A negative range would make a rectangle of negative size. The plain pass answers it with an
    // empty result, as no absolute distance is below zero.
    if (!index || range < 0) return targetsInSquarePlain(targets, c, range, skip);
    thread_local std::vector<int> found;
    index->queryPositions(engine::Rect(c.x - range, c.y - range, 2 * range, 2 * range), found);
    std::vector<Model*> out;
    for (int i : found) {
        Model* t = targets[static_cast<std::size_t>(i)];
        if (skip && skip->count(t)) continue;
        if (inSquare(t, c, range)) out.push_back(t);
    }
    return out;
}

}  // namespace game
