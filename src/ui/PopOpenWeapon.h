#pragma once
// Opens a hero's second weapon for gems: 1200 badge pieces, the first three badge groups at
// level 1 at least, and the weapon itself; "BUYWEAPON" tells the badge screen.

#include "ui/BaseUI.h"

class PopOpenWeapon : public BaseUI {
  public:
    static PopOpenWeapon* create(int heroId);
    bool init(int heroId);

    void ClickButtonResponse(engine::Node* button) override;
    int getHeroId() const { return heroId_; }

  protected:
    PopOpenWeapon() = default;
    ~PopOpenWeapon() override;
    ENGINE_CREATABLE;

  private:
    int heroId_ = 0;
};
