#pragma once
// An enemy: it flies its entry road to its post, fights there for its row's stay, flies its
// exit road off the field, and on death tells the battle (and, as the boss, ends the fight
// against the rest of the field).

#include <vector>

#include "game/Model.h"

namespace game {

class Hero;

class Monster : public Model {
  public:
    static Monster* create(int monsterId, int level, int third);
    bool init(int monsterId, int level, int third);

    void update(float dt) override;
    bool isMonster() const override { return true; }
    void setModel(int modelId) override;
    const std::vector<Model*>& getTargets() override;
    void dead() override;

    void setHero(Hero* hero) { target = hero; }
    void inScene(Sys::MapSegSpawn* row, int index);
    void outScene(Sys::MapSegSpawn* row, int index);
    void startAttack();
    void startDetectionAttack();
    void monsterAttack(float dt);
    void monsterAi(float dt);
    void collision(float dt);
    int getEnabledSkill();
    using Model::doAttack;
    void doAttack(Hero* hero);
    void initBloodstream();
    void addHalo();
    bool isBoss() const;

    Sys::Monster* sysMonster = nullptr;
    Sys::MonsterAI* ai = nullptr;
    Hero* target = nullptr;
    std::vector<Sys::Skill*> skills;
    Sys::MapSegSpawn* row = nullptr;
    int index = 0;
    engine::Node* moveNode = nullptr;
    bool attackOn = false;
    bool aiOn = false;
    float aiTimer = 0;
    float collideTimer = 2.0f;
    float collideInterval = 2.0f;
    float waveTime = 0;
    bool waveEntering = false, waveLeaving = false;
    engine::Vec2 enterPoint, exitPoint, birthPoint;
    // Set once the monster has died or left: nothing of its roads runs any more.
    bool gone = false;

  protected:
    Monster() = default;
    ~Monster() override;
    ENGINE_CREATABLE;

  private:
    void leave();
    void endOfStay();
    void dropMoveNode();
    void waveStep(float dt);
    void throwProps(const char* image, float scale, int count);
    int third_ = 0;
};

}  // namespace game
