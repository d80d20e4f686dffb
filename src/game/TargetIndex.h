#pragma once
// A broad phase over one target list for the projectiles' queries: the targets' hit bodies
// and positions in collision grids, rebuilt when the frame, the list or any model's position
// has changed since it was built. Answers are the ones the pass over every target gives,
// because the grids return candidates in list order and the exact tests are made again.

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/CollisionGrid.h"

namespace game {

class Model;

class TargetIndex {
  public:
    // Brought up to date for `list` (cheap when nothing changed).
    void refresh(const std::vector<Model*>& list);
    // Indices into the list of the targets whose hit body overlaps `box`, in list order.
    void queryBodies(const engine::Rect& box, std::vector<int>& out) const;
    // Indices of the targets whose position lies in `square` (edges included), in list order.
    void queryPositions(const engine::Rect& square, std::vector<int>& out) const;

    // Indices of the targets whose model rectangle overlaps `rect`, in list order.
    void queryModelRects(const engine::Rect& rect, std::vector<int>& out) const;
    // Whether `model` (only its address is used) is in `list`, the list last refreshed.
    bool contains(const std::vector<Model*>& list, const Model* model) const;

  private:
    // Cells about the size of a small body, so that shots passing between bodies meet few.
    static constexpr float kCellSize = 32.f;
    engine::CollisionGrid bodies_{kCellSize};
    engine::CollisionGrid modelRects_{kCellSize};
    engine::CollisionGrid positions_{kCellSize};
    // The list's addresses in address order, each with its place in the list.
    std::vector<std::pair<const Model*, std::size_t>> byAddress_;
    uint64_t frame_ = UINT64_MAX;
    uint64_t stamp_ = UINT64_MAX;
    const Model* const* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace game
