/*
 * Wires three buttons: two of them close the window, while btn_quit opens the host's dialog and
 * leaves the window and its state untouched.
 */
#include "ui/PopQuitGame.h"

#include "common/JniUtil.h"

bool PopQuitGame::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopQuitOut", 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "btn_quit", "btn_back"}) wireButton(name);
    return true;
}

void PopQuitGame::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "close_btn" || name == "btn_back")
        closePopWin(true);
    else if (name == "btn_quit")
        JniUtil::showDialog();
}
