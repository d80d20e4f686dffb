#pragma once
// The menu screens' four-layer parallax landscape: the children "1" ... "4" of the layout
// "scene/" + name + ".csb", each layer shown twice side by side and moved left at its own
// speed (nearer layers faster), the leading copy going behind the trailing one once it has
// left the screen. Moves from its first frame.

#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

class ScrollBgLayer : public engine::Layer {
  public:
    using Pair = std::vector<engine::RefPtr<engine::Node>>;

    static ScrollBgLayer* create(const std::string& name);
    bool init(const std::string& name);

    void update(float dt) override;
    // Moves one layer's pair by `delta` (negative: to the left), or, when the trailing node
    // has reached x <= 0, wraps the pair instead and moves nothing this frame.
    void doMove(Pair& nodes, engine::Node*& tail, float delta);

    const std::string& getName() const { return name_; }
    int getWidth() const { return width_; }
    float getLayerSpeed(int layer) const { return layerSpeeds_.at(layer); }
    // Layer 0 ... 3 (children "1" ... "4"), left-hand node first.
    const Pair& getLayerNodes(int layer) const { return layerNodes_.at(layer); }
    engine::Node* getTailNode(int layer) const { return tailNodes_.at(layer); }

  protected:
    ScrollBgLayer() = default;
    ENGINE_CREATABLE;

  private:
    void initCSBData();

    std::string name_;
    int width_ = 1800;
    std::array<float, 4> layerSpeeds_{100, 180, 350, 500};
    std::array<Pair, 4> layerNodes_;
    std::array<engine::Node*, 4> tailNodes_{};
};
