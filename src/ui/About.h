#pragma once
// The about window: the game's name and version from "about/about.plist".

#include "ui/BaseUI.h"

class About : public BaseUI {
  public:
    static About* create() { return engine::makeAutoreleased<About>(); }
    bool init() override;
    void ClickButtonResponse(engine::Node* button) override;

  protected:
    About() = default;
    ENGINE_CREATABLE;
};
