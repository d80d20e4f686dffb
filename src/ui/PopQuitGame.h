#pragma once
// The quit confirmation: quitting hands over to the host, which asks once more and ends the
// app; the window stays open meanwhile.

#include "ui/BaseUI.h"

class PopQuitGame : public BaseUI {
  public:
    static PopQuitGame* create() { return engine::makeAutoreleased<PopQuitGame>(); }
    bool init() override;
    void ClickButtonResponse(engine::Node* button) override;

  protected:
    PopQuitGame() = default;
    ENGINE_CREATABLE;
};
