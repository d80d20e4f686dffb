/*
 * Shows the star count and award of one area record and pays it out on btn_get. The id is kept
 * rather than the record, so the press looks the record up again.
 */
#include "ui/PopStarAward.h"

#include <string>

#include "data/Sys.h"
#include "engine/scene/Sprite.h"
#include "player/UserData.h"

PopStarAward* PopStarAward::create(int areaAwardId) {
    return engine::makeAutoreleased<PopStarAward>(areaAwardId);
}

bool PopStarAward::init(int areaAwardId) {
    if (!BaseUI::init()) return false;
    areaAwardId_ = areaAwardId;
    initWidget("PopStarAward", 2);
    setDefaultButtons({"btn_get"});
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("btn_get");
    // An id without a record leaves the texts and picture as the layout has them.
    if (const Sys::AreaAward* award = Sys::getInstance()->getAreaAwardById(areaAwardId)) {
        setTextValue("txt_starCnt", std::to_string(award->star));
        if (auto* pic = dynamic_cast<engine::Sprite*>(getNodeByName("itemPic_1")))
            pic->setTexture(getAwardImgPath(award->awardType));
        setTextValue("txt_itemCnt1", std::to_string(award->awardValue));
    }
    setVisible("itemPic_2", false);
    setVisible("txt_itemCnt2", false);
    return true;
}

void PopStarAward::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "btn_get") {
        // The area is marked as taken before its award is paid. Without a record nothing is marked
        // or paid, but the window still closes.
        if (const Sys::AreaAward* award = Sys::getInstance()->getAreaAwardById(areaAwardId_)) {
            UserData* user = UserData::getInstance();
            user->addAreaAwardId(areaAwardId_);
            user->recvAward(award->awardType, award->awardValue);
        }
    } else if (button->getName() != "close_btn") {
        return;
    }
    closePopWin(true);
}
