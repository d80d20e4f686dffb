#pragma once
// The pop-up window registry: the windows that are open, and the layer new windows open on.

#include <functional>

#include "engine/base/Ref.h"
#include "ui/BaseUI.h"

namespace engine {
class Node;
}

class PublicPopWin : public BaseUI {
public:
    // Open windows, oldest first; the list retains them.
    static engine::RetainList<BaseUI> openWins;
    // Where new windows are added; its tag tells which screen is shown. Null when no screen
    // has set it.
    static engine::Node* Publiclayer;

    // The level-up window of a hero. Until that window is built this logs and runs `onDone`
    // at once, as if the window had opened and closed.
    static void showLevelUp(int heroId, std::function<void()> onDone);

protected:
    PublicPopWin() = default;
};
