/*
 * Builds a scroll list of cards from the online award table, then keeps their marks and a
 * four-digit countdown in step with the player's online time. The cards are made once, with the
 * award id as node tag; later passes find them by that tag and only switch their marks. A
 * one-second timer and the award event drive those passes. The take button grants the first award
 * that is reached and not taken, records its id and asks for a save.
 */
#include "ui/OnLineAwardPopWin.h"

#include <string>

#include "common/ResCSB.h"
#include "data/Sys.h"
#include "engine/ui/ScrollView.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "ui/GiftWinParts.h"

namespace {

// Row times are in minutes and the online total is in seconds: a row of 5 is reached at 300
// seconds, that second included.
bool reached(const Sys::OnlineAward& row) {
    return row.time * 60 <= UserData::getInstance()->getTotalOnlieTime();
}

}  // namespace

OnLineAwardPopWin* OnLineAwardPopWin::create() {
    return engine::makeAutoreleased<OnLineAwardPopWin>();
}

bool OnLineAwardPopWin::init() {
    if (!BaseUI::init()) return false;
    initWidget("ActPopOnlineAward", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("btn_get");
    // The cards must exist before refreshData, which looks them up by tag. The direct upDateTime
    // call then fills the digits at once, as the first scheduled tick comes a second later.
    loadRes();
    refreshData();
    upDateTime();
    schedule([this](float) { upDateTime(); }, 1.0f, "upDateTime");
    giftwin::listen(this, events::kOnlineAwardId, [this] { refreshData(); });
    return true;
}

// The timer and the event listener both hold lambdas that capture this, so both are dropped before
// the window goes.
OnLineAwardPopWin::~OnLineAwardPopWin() {
    unschedule("upDateTime");
    giftwin::forget(this);
}

void OnLineAwardPopWin::loadRes() {
    auto* list = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("ScrollView"));
    if (!list) return;
    const auto& rows = Sys::getInstance()->getOnlineAwardList();
    list->setInnerContainerSize(engine::Size(167.0f * static_cast<float>(rows.size()), 280.0f));
    list->removeAllChildren();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Sys::OnlineAward* row = rows[i];
        ResCSB* item = Res::createWithCSB("blazewingUI/ActPopOnlineAward_item.csb");
        // A card that fails to load leaves a gap, because positions come from the index (index 2
        // sits at x = 93 + 340 = 433). refreshData passes over its missing tag.
        if (!item) continue;
        engine::Node* node = item->getNode();
        node->setPosition(engine::Vec2(93.0f + 170.0f * static_cast<float>(i), 137.0f));
        list->addChild(node, 0, row->id);
        giftwin::showText(
            giftwin::child(node, "txt_time"),
            GBKToUTF8("onlineHint_1") + std::to_string(row->time) + GBKToUTF8("onlineHint_2"));
        giftwin::showText(giftwin::child(node, "fntTxt_name"), row->name);
        if (engine::Node* shine = giftwin::child(node, "Ani_cardShine")) {
            if (ResCSB* anim = Res::createWithCSB("blazewingUI/Ani_cardShine.csb")) {
                shine->addChild(anim->getNode());
                anim->playLoop();
            }
        }
        giftwin::showPicture(giftwin::child(node, "container_award"),
                             getAwardImgPath(row->awardType));
        giftwin::showText(giftwin::child(node, "fntTxt_cnt"),
                          "+" + std::to_string(row->awardValue));
    }
}

void OnLineAwardPopWin::refreshData() {
    auto* list = getNodeByName("ScrollView");
    if (!list) return;
    UserData* user = UserData::getInstance();
    for (const Sys::OnlineAward* row : Sys::getInstance()->getOnlineAwardList()) {
        engine::Node* item = list->getChildByTag(row->id);
        if (!item) continue;
        engine::Node* shine = giftwin::child(item, "Ani_cardShine");
        engine::Node* got = giftwin::child(item, "label_getted");
        // Hidden first, so that a taken card loses its shine and only a reached, untaken one gets
        // it back below.
        if (shine) shine->setVisible(false);
        const bool taken = user->isGetOnlineAward(row->id);
        if (got) got->setVisible(taken);
        if (!taken && shine && reached(*row)) shine->setVisible(true);
    }
}

// The first row beyond the online total wins, so the table has to run from short times to long
// ones. With rows of 5 and 10 minutes and 400 seconds online, the result is 600 - 400 = 200.
int OnLineAwardPopWin::countdown() {
    const int online = UserData::getInstance()->getTotalOnlieTime();
    for (const Sys::OnlineAward* row : Sys::getInstance()->getOnlineAwardList())
        if (row->time * 60 > online) return row->time * 60 - online;
    return -1;
}

void OnLineAwardPopWin::upDateTime() {
    const int left = countdown();
    if (left < 0) return;
    const int m = left / 60;
    const int s = left % 60;
    engine::Node* holder = getNodeByName("Node");
    // 200 seconds left split into 3 and 20 and show as 0, 3, 2, 0 in txt_time1 to txt_time4. Below
    // 6000 seconds each label holds a single digit.
    const int digits[] = {m / 10, m % 10, s / 10, s % 10};
    for (int k = 0; k < 4; ++k)
        giftwin::showText(giftwin::child(holder, "txt_time" + std::to_string(k + 1)),
                          std::to_string(digits[k]));
    refreshData();
}

int OnLineAwardPopWin::getAwardId() {
    UserData* user = UserData::getInstance();
    for (const Sys::OnlineAward* row : Sys::getInstance()->getOnlineAwardList())
        if (reached(*row) && !user->isGetOnlineAward(row->id)) return row->id;
    return 0;
}

void OnLineAwardPopWin::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "btn_get") {
        const int id = getAwardId();
        const Sys::OnlineAward* row = Sys::getInstance()->getOnlineAwardById(id);
        // With no record for the id, nothing is granted or marked.
        if (!row) return;
        UserData* user = UserData::getInstance();
        user->recvAward(row->awardType, row->awardValue);
        // Marking the id is what makes getAwardId pass over this row on the next press. The save
        // is asked for last, when both the award and the mark are in place.
        user->addOnlineAwardId(id);
        user->saveSoon();
    } else if (button->getName() == "close_btn") {
        closePopWin(true);
    }
}
