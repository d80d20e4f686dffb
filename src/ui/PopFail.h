#pragma once
// The defeat window: to the hero's level-up or skill screen, or, with a touch anywhere else,
// back to the hub.

#include "ui/BaseUI.h"

class PopFail : public BaseUI {
  public:
    static PopFail* create() { return engine::makeAutoreleased<PopFail>(); }
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;
    // A touch outside the buttons leaves for the hub.
    bool TouchBegan(engine::Touch* touch) override;

  protected:
    PopFail() = default;
    ENGINE_CREATABLE;
};
