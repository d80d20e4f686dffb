#pragma once
// The battle session: the level being fought, its bonuses and its combo count. It is a node of
// the battle so that the delayed hits and the revive delay run on it.

#include "engine/scene/Node.h"

namespace game {

class Session : public engine::Node {
  public:
    static Session* create(int mapId, int difficulty);
    bool init(int mapId, int difficulty);

    static Session* _instance;
    static Session* getInstance() { return _instance; }

    int mapId = 0;
    int difficulty = 0;
    // Bonus of the given award type bought for this battle.
    int getAwardValue(int type) const;
    void addContHit();
    int contHit = 0;

  protected:
    Session() = default;
    ~Session() override;
    ENGINE_CREATABLE;
};

}  // namespace game
