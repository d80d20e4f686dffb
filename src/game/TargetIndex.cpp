/*
 * Keeps three collision grids over one target list, holding hit bodies, positions and model
 * rectangles, and answers rectangle queries with indices into that list. refresh must come before
 * the queries, with the same list the caller will index, because the grids store positions in the
 * list and not the models themselves.
 */
#include "game/TargetIndex.h"

#include "engine/app/Runtime.h"
#include "game/Model.h"
#include "game/TargetPick.h"

namespace game {

void TargetIndex::refresh(const std::vector<Model*>& list) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    const uint64_t frame = runtime ? runtime->getFrameCount() : 0;
    // All four must match for the grids to be reused. Without a runtime the frame is 0 throughout,
    // and the other three decide.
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
    for (std::size_t i = 0; i < list.size(); ++i) {
        Model* t = list[i];
        bodies_.addRect(static_cast<int>(i), hitBodyBox(*t));
        // A circle of radius 0 stands for a bare point.
        positions_.addCircle(static_cast<int>(i), t->getPosition(), 0);
        modelRects_.addRect(static_cast<int>(i), t->getModelRect());
    }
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
