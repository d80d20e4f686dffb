/*
 * Shows the rewards of one challenge and either a countdown or a take button, depending on the
 * cleared flag given at creation. loadRes() fills the reward slots once, while update() recomputes
 * the remaining time from the clock each time it runs. The record is looked up afresh wherever it
 * is needed, and each place copes with there being none.
 */
#include "ui/PopTimePassGift.h"

#include <algorithm>
#include <string>

#include "common/Clock.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/event/EventHub.h"
#include "player/UserData.h"
#include "ui/GiftWinParts.h"
#include "ui/PopWinEvents.h"

PopTimePassGift* PopTimePassGift::create(int areaId, int levelId, bool cleared) {
    return engine::makeAutoreleased<PopTimePassGift>(areaId, levelId, cleared);
}

bool PopTimePassGift::init(int areaId, int levelId, bool cleared) {
    if (!BaseUI::init()) return false;
    cleared_ = cleared;
    areaId_ = areaId;
    levelId_ = levelId;
    initWidget("PopTimePassGift", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("get_btn");
    setVisible("get_btn", cleared);
    setVisible("txt_time", !cleared);
    loadRes();
    if (!cleared) {
        // Fills in the time at once, so the layout's own text does not show until the first
        // scheduled update.
        update(0);
        scheduleUpdate();
    }
    return true;
}

PopTimePassGift::~PopTimePassGift() {
    unscheduleUpdate();
}

std::string PopTimePassGift::timeText(int seconds) {
    // Negative input counts as 0. For 3725 seconds the parts are 3725 / 3600 = 1, 62 % 60 = 2 and
    // 3725 % 60 = 5, giving "1:02:05".
    const int s = std::max(0, seconds);
    return std::to_string(s / 3600) + ":" + giftwin::twoDigits((s / 60) % 60) + ":" +
           giftwin::twoDigits(s % 60);
}

void PopTimePassGift::loadRes() {
    // Every slot is hidden first, so those beyond the record's rewards stay hidden. Rewards beyond
    // kMaxRewards are not shown, though a press on get_btn still pays them.
    for (int i = 1; i <= kMaxRewards; ++i)
        setVisible(("itemBase_" + std::to_string(i)).c_str(), false);
    const Sys::TLPAward* record = Sys::getInstance()->getTLPAward(areaId_, levelId_);
    if (!record) return;
    const int count = std::min(kMaxRewards, static_cast<int>(record->award.size()));
    for (int i = 1; i <= count; ++i) {
        engine::Node* item = getNodeByName(("itemBase_" + std::to_string(i)).c_str());
        if (!item) continue;
        const auto& [type, value] = record->award[static_cast<size_t>(i - 1)];
        giftwin::showPicture(giftwin::child(item, "award"), getAwardImgPath(type));
        giftwin::showText(giftwin::child(item, "fntTxt"), std::to_string(value));
        item->setVisible(true);
    }
}

void PopTimePassGift::update(float /*dt*/) {
    const Sys::TLPAward* record = Sys::getInstance()->getTLPAward(areaId_, levelId_);
    const int limit = record ? record->time : 0;
    // The sum is done in 64 bits so that start plus limit cannot overflow an int. A start of 1000,
    // a limit of 600 and a clock at 1450 leave 150 seconds, shown as "0:02:30".
    const long long left =
        static_cast<long long>(UserData::firstEnterMapSelectTime) + limit - getSysTime();
    // Clamping to 0 through the largest int keeps the cast in range, and a passed deadline shows
    // as zero.
    setTextValue("txt_time", timeText(static_cast<int>(std::clamp(left, 0LL, 2147483647LL))));
}

void PopTimePassGift::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "get_btn") {
        // A challenge without a record has nothing to hand out.
        const Sys::TLPAward* record = Sys::getInstance()->getTLPAward(areaId_, levelId_);
        if (!cleared_ || !record) return;
        UserData* user = UserData::getInstance();
        // Taken already (a second window on the same challenge): nothing more to hand out.
        if (user->isGetTimeLimitPassAward(levelId_)) {
            closePopWin(true);
            return;
        }
        // The challenge is marked as taken before the rewards are paid; the check above relies on
        // that mark. The save is requested after both, and the event is raised once the user data
        // is up to date.
        user->getTimeLimitPassAward(levelId_);
        for (const auto& [type, value] : record->award) user->recvAward(type, value);
        user->saveSoon();
        events::raise(events::kGetTimeLimitPassAward);
        closePopWin(true);
    } else if (button->getName() == "close_btn") {
        closePopWin(true);
    }
}
