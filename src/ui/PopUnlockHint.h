#pragma once
// Tells the player that a hero must be unlocked first and offers to unlock hero 1 for gold.

#include "ui/BaseUI.h"

class PopUnlockHint : public BaseUI {
  public:
    static PopUnlockHint* create() { return engine::makeAutoreleased<PopUnlockHint>(); }
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;

  protected:
    PopUnlockHint() = default;
    ENGINE_CREATABLE;
};
