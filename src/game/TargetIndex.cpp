/*
 * Keeps three collision grids and a sorted address table for one target list, all holding indices
 * into that list. refresh() has to run on the list before a query or contains(), since those read
 * what it last built. Callers turn the returned indices back into models through the same list.
 */
#include "game/TargetIndex.h"

#include <algorithm>

#include "engine/app/Runtime.h"
#include "game/Model.h"
#include "game/TargetPick.h"

namespace game {

void TargetIndex::refresh(const std::vector<Model*>& list) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    const uint64_t frame = runtime ? runtime->getFrameCount() : 0;
    // The stored frame and stamp start at UINT64_MAX, so the first call builds. With no runtime
    // the frame reads 0 each time, and then a new stamp, list storage or size is what forces a
    // rebuild.
    if (frame == frame_ && Model::placementStamp == stamp_ && list.data() == data_ &&
        list.size() == size_)
        return;
    frame_ = frame;
    stamp_ = Model::placementStamp;
    data_ = list.data();
    size_ = list.size();
    bodies_.clear();
    positions_.clear();
    modelRects_.clear();
    byAddress_.clear();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Model* t = list[i];
        bodies_.addRect(static_cast<int>(i), hitBodyBox(*t));
        positions_.addCircle(static_cast<int>(i), t->getPosition(), 0);
        modelRects_.addRect(static_cast<int>(i), t->getModelRect());
        byAddress_.emplace_back(t, i);
    }
    std::sort(byAddress_.begin(), byAddress_.end());
}

bool TargetIndex::contains(const std::vector<Model*>& list, const Model* model) const {
    // Place 0 makes the least pair for this address, so the search lands on the model's first
    // entry if it has one.
    auto it = std::lower_bound(byAddress_.begin(), byAddress_.end(),
                               std::pair<const Model*, std::size_t>(model, 0));
    // The place is checked against the list itself, so an answer is never a stale one.
    if (it != byAddress_.end() && it->first == model && it->second < list.size() &&
        list[it->second] == model)
        return true;
    return false;
}

void TargetIndex::queryBodies(const engine::Rect& box, std::vector<int>& out) const {
    bodies_.queryRect(box, out);
}

void TargetIndex::queryPositions(const engine::Rect& square, std::vector<int>& out) const {
    positions_.queryRect(square, out);
}

}  // namespace game

namespace game {

void TargetIndex::queryModelRects(const engine::Rect& rect, std::vector<int>& out) const {
    modelRects_.queryRect(rect, out);
}

}  // namespace game
