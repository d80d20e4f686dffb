#pragma once
// The base of every fighting actor: an animated body, the fighting numbers, actions made of
// data segments (animation, melee strikes, volleys, moves, buffs), the damage pipeline, four
// buff slots and skill cool-downs. Timing runs on engine actions on the model and on its two
// timer children, so stopping their actions cancels it.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/Sys.h"
#include "engine/base/Math.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "game/GameEvents.h"

class ResCSB;

namespace game {

class Artifact;
class Hero;
class LaserAttack;
class ModelBuff;
class Monster;

enum Direction { LEFT = -1, RIGHT = 1 };

class Model : public engine::Node {
  public:
    bool init() override;
    void cleanup() override;
    virtual bool checkCRI() { return false; }
    virtual bool isHero() const { return false; }
    virtual bool isMonster() const { return false; }
    virtual void setModel(int modelId);
    virtual int getModelId() const { return id; }
    virtual void playRun();
    virtual void stopAndRecover();
    virtual void turnOrientation(Direction d);
    // The battle's live list of candidate targets; never owned.
    virtual const std::vector<Model*>& getTargets() = 0;
    virtual Model* getDirNearestTarget();
    virtual void hurt(int attack, Model* attacker, Sys::ActionSeg* seg);
    virtual void hurt(int attack, Model* attacker);
    virtual void dead() = 0;

    Hero* asHero();
    Monster* asMonster();
    Artifact* asArtifact();
    // The container of a hero or artifact shown in a menu; null in battle.
    engine::Node* getShowContainer();
    bool inShowMode();

    // ---- body ----
    void setRes(const std::string& name);
    ResCSB* getRes(const std::string& name);
    std::pair<std::string, std::string> parseActName(const std::string& actName) const;
    void setLevel(int l) { level = l; }
    engine::Rect getModelRect();
    int getModelWidth() const;
    int getModelHeight() const;
    int getHitBodyWidth() const;
    int getHitBodyHeight() const;
    int getTargetMaxHp();
    engine::Node* getBody() const;
    // Plays an action name's range once; its duration (0 without a body or range).
    float playActOnce(const std::string& actName);
    void playActLoop(const std::string& actName);

    // ---- actions and skills ----
    void execAction(int actionId);
    bool execSkill(int skillId);
    bool playAction(Sys::Action* action);
    void playActionSeg(Sys::ActionSeg* seg);
    bool isSkillCD(int skillId) const;
    void setSkillCD(int skillId, int seconds);
    void castEffect(Sys::CastEffect* effect, float duration);
    void castSkillModelScale(float unused, float duration);

    // ---- fighting ----
    void doAttack();
    void remoteAttack(float dt);
    void rangedAttack(float dt);
    void trackAttack(float dt);
    void laserAttack(float dt);
    void startRangedAttack(float period, float delay);
    void startTrackAttack(float period, float delay);
    void startLaserAttack(float period, float delay);
    void stopRangedAttack();
    int getAtk();
    bool setDmg(Model* attacker, int damage, bool crit);
    void addBuff(int buffId);
    void removeBuff(int type);
    // What is left of a hit once an active shield has taken it (the shield goes when it breaks).
    int absorbByShield(int damage);
    ModelBuff* getBuff(int type) const { return buffs[type]; }
    void showHurtEffect(const std::string& name, const engine::Vec2& offset);

    // Moves with every placement of any model, so that cached target geometry knows when it
    // is out of date.
    static uint64_t placementStamp;
    void setPosition(const engine::Vec2& p) override;
    using engine::Node::setPosition;

    static bool isPlaySound;
    static void setIsPlaySound(bool on) { isPlaySound = on; }

    // ---- fields ----
    int id = 0;
    int hp = 0;
    int maxHp = 0;
    int atk = 0;
    int dfs = 0;
    float speed = 0;
    int level = 1;
    ResCSB* csb = nullptr;
    std::string defaultRes;
    std::string curRes;
    int modelId = 0;
    float modelScale = 1.0f;
    Sys::Model* sysModel = nullptr;
    int state = 0;
    engine::Rect modelRect;
    Direction orientation = RIGHT;
    Sys::ActionSeg* curSeg = nullptr;
    int segRepeatLeft = 0;
    engine::Node* attackRunner = nullptr;
    float trackInterval = 0, trackTimer = 0;
    float laserInterval = 0, laserTimer = 0;
    float rangedInterval = 0, rangedTimer = 0;
    bool rangedOn = false, trackOn = false, laserOn = false;
    engine::RetainList<LaserAttack> lasers;
    Sys::Skill* curSkill = nullptr;
    engine::Node* cdRunner = nullptr;
    std::map<int, bool> skillCD;
    ModelBuff* buffs[4] = {nullptr, nullptr, nullptr, nullptr};

  protected:
    Model();
    ~Model() override;

    // The end of the segment now playing.
    void segmentEnd();
    // Clean-up of a hero's skill that ends or is cut short.
    void endSkillScreen();
    // Where projectiles and effects of this model go: the actor layer in battle, else the show
    // container (z-order is the caller's). Null when they are not shown.
    engine::Node* projectileParent();
    void applySelfBuff(Sys::ActionSeg* seg);
    void showSegmentEffect(Sys::ActionSeg* seg);

  private:
    // Set while playActionSeg interrupts the previous segment of the same chain.
    bool chaining_ = false;
};

}  // namespace game
