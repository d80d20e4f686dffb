#pragma once
// One portrait of the hero carousel: the hero's head picture, centred on the node, fading
// together with whatever it holds (the lock picture).

#include <string>

#include "engine/ui/Panel.h"

namespace engine {
class Sprite;
}

class headNode : public engine::ui::Panel {
  public:
    // Null when `heroId` < 1.
    static headNode* create(int heroId);
    bool init(int heroId);

    int getHeroId() const { return heroId_; }
    // The ring place (0-6) the portrait stands at.
    int getIndex() const { return index_; }
    void setIndex(int index) { index_ = index; }
    // Shows another hero: the id and the picture change.
    void changeId(int heroId);
    engine::Sprite* getPortrait() const { return portrait_; }

    static std::string picturePath(int heroId);

  protected:
    headNode() = default;
    ENGINE_CREATABLE;

  private:
    void fitToPortrait();

    int heroId_ = 0;
    int index_ = 0;
    engine::Sprite* portrait_ = nullptr;  // a child
};
