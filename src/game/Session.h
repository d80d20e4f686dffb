#pragma once
// The battle session: the level being fought, its bonuses, its clock and combo count, and
// the result of a won level. It is a node of the battle so that the delayed hits and the
// revive delay run on it; the battle's holds do not reach it, so its clock runs through them.

#include <map>
#include <memory>

#include "data/Sys.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
}

namespace game {

class Session : public engine::Node {
  public:
    // What a won level gave, for the result windows.
    struct Result {
        int mapId = 0;
        int difficulty = 0;
        bool alive = false;
        int stars = 0;
        int previousStars = 0;
        int gold = 0;
        int goldBefore = 0;
        int exp = 0;
        int expBefore = 0;
        int levelsGained = 0;
        int levelBefore = 0;
        int ep = 0;
        int epBefore = 0;
        bool hpStar = false;
        bool timeStar = false;
        bool firstClear = false;
        int pieceKind = 0;
        int pieceCount = 0;
    };

    static Session* create(int mapId, int difficulty);
    bool init(int mapId, int difficulty);
    // Reads the level and sums the profile's battle bonuses (player/BattleBonus.h).
    void initSession(int mapId, int difficulty);

    static Session* _instance;
    static Session* getInstance() { return _instance; }

    int mapId = 0;
    int difficulty = 0;
    Sys::Map* map = nullptr;
    // Whole seconds since start().
    int elapsed = 0;
    // The active hero's level when the battle began.
    int heroLevelBefore = 0;
    std::map<int, int> awardBonus;
    std::unique_ptr<Result> result;

    // Starts the one-second clock.
    void start();
    // Bonus of the given award type for this battle; 0 when none.
    int getAwardValue(int type) const;
    void addContHit();
    int contHit = 0;
    // The end of a won level: stars, points, rewards into the profile.
    void finish();

  protected:
    Session() = default;
    ~Session() override;
    ENGINE_CREATABLE;

  private:
    engine::Action* clock_ = nullptr;
};

}  // namespace game
