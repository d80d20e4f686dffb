#pragma once
// A window whose contents are not built yet: the factories register it like any window and
// it closes at once, as if the player had closed it the moment it opened.

#include <string>

#include "ui/BaseUI.h"

class StandInWin : public BaseUI {
  public:
    // Named after the layout the real window shows.
    static StandInWin* create(const std::string& csbName);
    bool init(const std::string& csbName);

    // Leaves its parent and the open-window list, then announces "POPWIN_CLOSE".
    void close();

  protected:
    StandInWin() = default;
    ENGINE_CREATABLE;
};
