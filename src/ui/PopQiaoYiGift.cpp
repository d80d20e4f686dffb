/*
 * Pays the free gold when its one wired button is pressed, then records the return time, asks for
 * a save and closes before the sound and the tip.
 */
#include "ui/PopQiaoYiGift.h"

#include <string>

#include "player/UserData.h"
#include "sound/SoundMgr.h"

PopQiaoYiGift* PopQiaoYiGift::create() {
    return engine::makeAutoreleased<PopQiaoYiGift>();
}

bool PopQiaoYiGift::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopQiaoYiGift", 2);
    setDefaultButtons({"get_btn"});
    openPopWin();
    popWinAction();
    wireButton("get_btn");
    return true;
}

void PopQiaoYiGift::ClickButtonResponse(engine::Node* button) {
    // A press that arrives once the window counts as closed pays nothing.
    if (isClosed() || !button || button->getName() != "get_btn") return;
    UserData* user = UserData::getInstance();
    user->addGold(kGold);
    user->setJoyGiftTime(kReturnMinutes);
    user->saveSoon();
    closePopWin(true);
    SoundMgr::playSound("get_something");
    showTips(GBKToUTF8("awardHint") + std::to_string(kGold) + GBKToUTF8("awardType_1"));
}
