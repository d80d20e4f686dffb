#pragma once
// The pre-battle window: one battle prop, chosen by how the hero's fighting force compares
// with the level's, offered for gems (or through its gift pack), and the way into the level.
// A bought prop is only kept when the player enters the battle; closing the window refunds it.

#include "data/Sys.h"
#include "engine/base/Value.h"
#include "ui/BaseUI.h"

namespace engine {
class Timeline;
}

class PopBuyFightTools : public BaseUI {
  public:
    // `param`: the level as {"id", "difficulty"}.
    static PopBuyFightTools* create(const engine::Value& param);
    bool init(const engine::Value& param);

    // The prop id the comparison of fighting forces gives: `heroForce` against the level's
    // `levelForce`; draws on the shared generator only where two props are possible.
    static int chooseProp(int heroForce, int levelForce);

    void loadRes();
    // The look of the buy button (bought, or its gift granted); the bought flag is not touched.
    void setBuyState(bool bought);
    void ClickButtonResponse(engine::Node* button) override;

    bool isBought() const { return bought_; }
    const Sys::beforeFightProp* getProp() const { return prop_; }
    int getLevelId() const { return levelId_; }

  protected:
    PopBuyFightTools() = default;
    ~PopBuyFightTools() override;
    ENGINE_CREATABLE;

  private:
    void applyEffect();
    void clearEffect();
    // Takes a bought prop back: its gems returned and its effect cleared.
    void refund();

    bool bought_ = false;
    int levelId_ = 0;
    int difficulty_ = 0;
    Sys::beforeFightProp* prop_ = nullptr;
    engine::Timeline* timeline_ = nullptr;
};
