#pragma once
// The tutorial overlay, one per screen. Until its steps are built, adding the guide shows
// nothing.

#include <functional>

#include "ui/BaseUI.h"

class NewbieGuide : public BaseUI {
  public:
    // Created on first use, autoreleased; lives as long as a screen holds it.
    static NewbieGuide* getInstance();
    static NewbieGuide* _instance;

    // Shows the current step's guide where it belongs; nothing yet.
    void addGuide();
    // Moves the tutorial counter on by `kind` (UserData::addNewbieGuideCnt), then shows the
    // next step's guide.
    void nextGuide(int kind);
    // Takes the current guide away, then runs `done`.
    void removeGuide(std::function<void()> done);

  protected:
    NewbieGuide() = default;
    ~NewbieGuide() override;
    ENGINE_CREATABLE;
};
