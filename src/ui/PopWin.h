#pragma once
// The victory window: the awards of the level just won, the hero's experience, the star
// targets and the stars earned; its confirm leaves the battle (returnMapSelect).

#include "ui/BaseUI.h"

class PopWin : public BaseUI {
  public:
    static PopWin* create() { return engine::makeAutoreleased<PopWin>(); }
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;

    // Leaves a won battle for the hub, the map (on the level's area or moved on to the next
    // level) or the previous screen. Nothing without a running battle session.
    static void returnMapSelect();

    // Read by the map screen.
    static int mapId;
    static bool isPopWin;
    static bool isPushGift;

    // The experience bar's percentage: `exp` of the level's requirement, 100 when the level
    // has no record, is past the table or needs no experience.
    static float expPercent(int level, int exp);

  protected:
    PopWin() = default;
    ENGINE_CREATABLE;

  private:
    void loadRes();
};
