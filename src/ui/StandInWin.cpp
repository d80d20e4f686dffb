/*
 * Builds a window that holds only a class name, a layout name and a completion, then registers,
 * logs and closes it within one call to open. The completion runs last, and only for a window that
 * present accepted.
 */
#include "ui/StandInWin.h"

#include "engine/base/Log.h"
#include "ui/PublicPopWin.h"

StandInWin* StandInWin::create(const std::string& className, const std::string& csbName,
                               std::function<void()> onClose) {
    return engine::makeAutoreleased<StandInWin>(className, csbName, std::move(onClose));
}

bool StandInWin::init(const std::string& className, const std::string& csbName,
                      std::function<void()> onClose) {
    if (!BaseUI::init()) return false;
    className_ = className;
    setCSBName(csbName);
    onClose_ = std::move(onClose);
    return true;
}

void StandInWin::open(const std::string& className, const std::string& csbName, bool oneCopy,
                      std::function<void()> onClose) {
    StandInWin* win = create(className, csbName, std::move(onClose));
    if (!PublicPopWin::present(win, oneCopy)) return;
    engine::log("%s: window not available", className.c_str());
    // Taken out before closing, so that it can run afterwards without touching a window that may
    // be gone.
    std::function<void()> done = std::move(win->onClose_);
    win->closePopWin(true);
    if (done) done();
}
