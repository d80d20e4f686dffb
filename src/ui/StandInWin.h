#pragma once
// A window whose contents are not built yet: opened by its factory like any window, it logs
// that it is not available and closes at once through closePopWin, as if the player had
// closed it the moment it opened, running the completion its window runs on closing.

#include <functional>
#include <string>

#include "ui/BaseUI.h"

class StandInWin : public BaseUI {
  public:
    // `className` is logged; `csbName` is the layout the real window shows (its name).
    static StandInWin* create(const std::string& className, const std::string& csbName,
                              std::function<void()> onClose = {});
    bool init(const std::string& className, const std::string& csbName,
              std::function<void()> onClose);

    // Registers the stand-in through the factories' path, logs and closes it.
    static void open(const std::string& className, const std::string& csbName, bool oneCopy,
                     std::function<void()> onClose = {});

    const std::string& getClassName() const { return className_; }

  protected:
    StandInWin() = default;
    ENGINE_CREATABLE;

  private:
    std::string className_;
    std::function<void()> onClose_;
};
