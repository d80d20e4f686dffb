#pragma once
// The battle layer: its layers, the actors' lists and the state the actors read.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/base/Ref.h"
#include "engine/event/KeyCode.h"
#include "engine/scene/Scene.h"
#include "game/TargetIndex.h"
#include "engine/ui/Widget.h"

namespace engine {
class Touch;
namespace ui {
class Button;
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace engine

namespace game {

class Artifact;
class EnergyBlock;
class Hero;
class Model;
class Monster;

class Scene : public engine::Layer {
  public:
    // A bare battle layer with its layer tree and nothing in it (the actor tests fill it).
    static Scene* create() { return engine::makeAutoreleased<Scene>(); }
    bool init() override;

    // The whole battle on level `id`: a physics scene holding the battle layer. A level
    // without a record, or a hero that cannot be made, logs and goes back to MAIN.
    static engine::Scene* createScene(int id, int difficulty);
    // Builds the battle in the bare layer; false when the level or the hero is missing.
    bool initScene(int id, int difficulty);

    // The battle being shown, or null.
    static Scene* _instance;
    static Scene* getInstance() { return _instance; }
    // When set at the start of a battle, types 1 and 2 get three charges more; otherwise
    // both are cleared.
    static bool isSkillCntMax;
    // Open reasons to hold the battle (dialogue, big skill, revive wait, pause window).
    int pauseCount = 0;
    bool isPaused() const { return pauseCount >= 1; }

    // ---- what the actors fight in ----
    engine::Node* actorLayer = nullptr;
    engine::Node* effectsLayer = nullptr;
    Hero* hero = nullptr;
    Sys::Map* map = nullptr;
    // Targets of the hero's side (monsters that can be hit) and of the monsters' side. The
    // actors add and remove themselves; the lists hold no references.
    std::vector<Model*> monsters;
    std::vector<Model*> heroes;
    // Broad phase of the projectiles over the two lists.
    TargetIndex monstersIndex;
    TargetIndex heroesIndex;
    // 0 fighting; 1 or more once the battle ends or waits for a revive.
    int finishState = 0;
    bool skillInProgress = false;
    // Attack bonus of the level's preparation, as a fraction (0.1 is +10 %). Class-wide: the
    // pre-battle window sets it before the battle exists; the battle clears it when it goes.
    static float atkBuff;
    // Draws the actors' hit boxes.
    bool isDebug = false;

    // Asks for the end of the battle; the next frame takes it up (defeat or victory).
    void finishGame();
    // A monster left the field without dying.
    void monsterLeft(Monster* monster);
    // Removes a model from both target lists.
    void removeTarget(Model* model);

    // ---- the battle (Scene.cpp) ----
    engine::Node* rootLayer = nullptr;
    engine::Node* uiLayer = nullptr;
    engine::Node* dialogLayer = nullptr;
    // Runs the spawn timers, so that pausing it freezes the schedule.
    engine::Node* spawnNode = nullptr;
    Artifact* artifact = nullptr;
    int difficulty = 0;
    std::vector<std::vector<Sys::MapSegSpawn*>> waves;
    std::vector<Sys::MapSegSpawn*> currentWave;
    // Rows of the current wave that still bring monsters in.
    engine::RetainList<Sys::MapSegSpawn> activeRows;
    int waveIndex = 0;
    engine::Vec2 stageCentre;
    std::set<int> droppedRows;
    std::vector<EnergyBlock*> energyBlocks;
    // Bosses born and not yet arrived, left or dead: they hold their wave and the end.
    engine::RetainList<Monster> bossesInFlight;
    // Counts the monsters brought in by each row, for the spawn timers.
    std::map<int, int> rowIndex;

    void start();
    void update(float dt) override;
    void startSpawn();
    void birthEnemy(float dt, Sys::MapSegSpawn* row, int& index);
    void earlyWarning();
    void showBossHp(int unused);
    void onMonsterDead(Monster* monster);
    void heroGoOff();
    // Shows the level's dialogue for "hero_enter", "boss_enter" or "map_end", holding the
    // battle meanwhile; `done` runs when it closes (at once when the level has none).
    void playDialog(const std::string& key, std::function<void()> done);
    void pauseScene();
    void resumeScene();
    // The level is the free-skill one: skills cost no charges.
    bool isFreeSkillLevel() const;
    // Releases one hold; never below 0.
    void releaseHold();
    // A collected pick-up leaves the field.
    void removeEnergyBlock(EnergyBlock* block);

    // ---- controls and HUD (SceneHud.cpp) ----
    // One running cool-down display of a skill button.
    class SkillCD : public engine::Node {
      public:
        static SkillCD* create() { return engine::makeAutoreleased<SkillCD>(); }
        int skillId = 0;
        float remaining = 0;
        engine::ui::Widget* button = nullptr;
        engine::ui::LoadingBar* mask = nullptr;
        engine::Node* countText = nullptr;

      protected:
        SkillCD() = default;
        ENGINE_CREATABLE;
    };
    engine::Node* hud = nullptr;
    engine::Node* heroHpBar = nullptr;
    engine::Node* bossHpBar = nullptr;
    std::map<int, engine::ui::Widget*> skillButtons;
    std::vector<SkillCD*> skillCDs;

    void loadUI();
    void updateHeroHp(int hp, int maxHp);
    void updateBossHp(int hp, int maxHp);
    void onHurtTarget(bool isHero, Model* target, int hp, int maxHp);
    void updateSkillCnt(int type);
    void onTouchSkill(engine::ui::Widget* button, engine::ui::TouchEventType type);
    void onTouchBase(engine::ui::Widget* button, engine::ui::TouchEventType type);
    void onTouchPause(engine::ui::Widget* button, engine::ui::TouchEventType type);
    void setSkillCD(int skillId, int seconds);
    void checkSkillCD(float dt);
    void gainProp(int propType);
    void addPropAction(int propType);
    void onTouchesMoved(const std::vector<engine::Touch*>& touches);
    void onKeyReleased(engine::KeyCode code);
    // The last ratio put on the boss bar (clamped), -1 before any.
    float bossBarRatio = -1;
    // Finds a node by name anywhere under the HUD layout; null without a HUD.
    engine::Node* hudNode(const std::string& name) const;

    int finishGameCalls = 0;
    std::vector<Monster*> leftMonsters;
    // ---- screen effects: shake, skill zoom, weather (SceneEffects.cpp) ----
    // Shaken and rotated by the screen shake; holds the background, weather, actors, effects.
    engine::Node* stageLayer = nullptr;
    // The four scrolling backgrounds "ceng_1" ... "ceng_4" and the weather.
    engine::Node* bgLayer = nullptr;
    // The weather animation now shown (at first a transparent black colour layer); null once
    // a cleared weather has faded out.
    engine::Node* weatherNode = nullptr;
    // The shake being played and the index of its next step; none when no shake runs.
    Sys::Shake* shakeRec = nullptr;
    int shakeStep = 0;
    // The weather shown; none at start and after clearWeather.
    Sys::WeatherInfo* weather = nullptr;
    // Set by the first wave that brings a weather; never cleared.
    bool weatherOn = false;

    // Starts the shake of that id in place of any running one; an unknown id changes nothing.
    void shake(int shakeId);
    // Plays the next step of the running shake.
    void doShake();
    // Ends the shake and puts the stage back at (0, 0), unrotated.
    void stopShake();
    // The skill-cast zoom: the background pulls back for `duration` seconds and snaps back.
    // The speed has no effect.
    void sceneScale(float speed, float duration);
    // Shows a weather over the background (nothing for none); `a` is its fade-in in seconds.
    void weatherChange(Sys::WeatherInfo* info);
    // Fades the shown weather out; its colour layer (and weather 1's still part) stay.
    void clearWeather();
    // The weather a starting wave brings: the first of its rows whose weather id names a
    // record starts that weather; until some wave has brought one, a wave without clears it.
    void startWaveWeather(const std::vector<Sys::MapSegSpawn*>& rows);

  protected:
    Scene();
    ~Scene() override;
    ENGINE_CREATABLE;
};

}  // namespace game
