#pragma once
// The companion weapon the active hero wears: it trails the hero, fires its own attack and
// casts its skill whenever ready; in menus it flies in and loops a show sequence.

#include <vector>

#include "game/Model.h"

namespace game {

class Artifact : public Model {
  public:
    static Artifact* create(int artifactId, int level);
    bool init(int artifactId, int level);

    void update(float dt) override;
    bool checkCRI() override;
    void setModel(int modelId) override;
    const std::vector<Model*>& getTargets() override;
    void dead() override {}

    void initSysData();
    void start();
    void startAttack() { attackOn = true; }
    void startShow(engine::Node* container);
    void goin();
    void inShow(const engine::Vec2& from, const engine::Vec2& to, engine::Node* container);
    void outShow(const engine::Vec2& to, engine::Node* runner);

    Sys::Artifact* artifactRecord = nullptr;
    float boundX = 1334, boundY = 750;
    int showIdx = 0;
    bool attackOn = false;
    bool showMode = false;
    engine::Node* showParent = nullptr;
    std::vector<int> showActions;

  protected:
    Artifact() = default;
    ENGINE_CREATABLE;
};

}  // namespace game
