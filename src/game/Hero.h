#pragma once
// The player's actor: steered by the player, firing its basic attack whenever idle, casting
// skills, healed and revived; in menus it flies in and loops a show sequence.

#include <vector>

#include "game/Model.h"

namespace game {

class Hero : public Model {
  public:
    static Hero* create(int heroId, int level);
    bool init(int heroId, int level);

    bool checkCRI() override;
    bool isHero() const override { return true; }
    void setModel(int modelId) override;
    const std::vector<Model*>& getTargets() override;
    void dead() override;
    void update(float dt) override;

    void initSysData();
    void start();
    void startAttack() { attackOn = true; }
    void openSecondWeapon() { secondWeaponOn = true; }
    void startShow(engine::Node* container);
    void goin();
    void inShow(const engine::Vec2& from, const engine::Vec2& to, engine::Node* container,
                bool startAfter);
    void outShow(const engine::Vec2& to, engine::Node* runner);
    void move(const engine::Vec2& delta);
    void heal(float ratio);
    void revive();
    void enhancebBuff();
    void debugTest();

    Sys::Hero* heroRecord = nullptr;
    float boundX = 1334, boundY = 750;
    int showIdx = 0;
    bool attackOn = false;
    bool secondWeaponOn = false;
    bool fullScreenStrike = false;
    bool showMode = false;
    engine::Node* showParent = nullptr;
    std::vector<int> showActions;
    bool fireOn = true;
    float invincibleTime = 0;

  protected:
    Hero() = default;
    ENGINE_CREATABLE;

  private:
    void sendHp(int shownHp);
};

}  // namespace game
