#pragma once
// One layout scrolled endlessly to the left: two copies side by side, 1800 px apart, each
// put back behind its partner once it has left the screen. Still until started with a
// positive speed.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ReelLayer : public engine::Node {
  public:
    // The width each scrolling layout is drawn to, and the distance between the copies.
    static constexpr float kPeriod = 1800;

    // `path` is the full layout path. Not moving yet.
    static ReelLayer* create(const std::string& path);
    bool init(const std::string& path);

    // Places the copies at offset and offset + 1800; moves from then on only when speed > 0.
    void start(float speed, float offset);
    void update(float dt) override;

    float getSpeed() const { return speed_; }
    // The two copies in list order (fewer when the layout could not be loaded).
    const std::vector<engine::RefPtr<engine::Node>>& getCopies() const { return copies_; }

  protected:
    ReelLayer() = default;
    ENGINE_CREATABLE;

  private:
    std::vector<engine::RefPtr<engine::Node>> copies_;
    float speed_ = 0;
};
