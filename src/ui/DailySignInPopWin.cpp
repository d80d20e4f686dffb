/*
 * Shows the sign-in ladder and pays out one row per day. loadRes writes the fixed amounts once,
 * while loadData repaints the marks, the shine and the button from the player's signed flag and
 * count. A claim pays the row, updates both values and asks for a save, and the window then
 * repaints; a change of the count announced from elsewhere repaints it too.
 */
#include "ui/DailySignInPopWin.h"

#include <algorithm>
#include <string>

#include "bridge/OfferGrant.h"
#include "data/Sys.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "ui/GiftWinParts.h"

namespace {

// The row shown to a player whose ladder is complete.
constexpr int kLadderEndRow = 7;
// Shown as the source of the grant; changes nothing.
constexpr int kGrantSource = 0;

// Rows count from 0 and layout nodes from 1, so row 0 is "day1".
std::string dayName(int row) {
    return "day" + std::to_string(row + 1);
}

}  // namespace

DailySignInPopWin* DailySignInPopWin::create() {
    return engine::makeAutoreleased<DailySignInPopWin>();
}

bool DailySignInPopWin::init() {
    if (!BaseUI::init()) return false;
    initWidget("ActPopLoginAward", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("btn_get");
    loadRes();
    loadData();
    // The listener captures `this`, so the destructor has to drop it before the window is gone.
    giftwin::listen(this, events::kSignInCnt, [this] { loadData(); });
    return true;
}

DailySignInPopWin::~DailySignInPopWin() {
    giftwin::forget(this);
}

// With 8 rows, count 3 gives row 3 and count 8 gives min(7, 7) = 7. With 5 rows, count 9 gives
// min(7, 4) = 4. An empty table gives -1, which claim takes as nothing to pay.
int DailySignInPopWin::claimRow(int count, int rows) {
    if (rows <= 0) return -1;
    if (count >= 0 && count < rows) return count;
    return std::min(kLadderEndRow, rows - 1);
}

void DailySignInPopWin::loadRes() {
    const auto& rows = Sys::getInstance()->getDailySignInList();
    for (size_t i = 0; i < rows.size(); ++i) {
        engine::Node* day = getNodeByName(dayName(static_cast<int>(i)).c_str());
        // Gift bag rows have no single amount, so their label keeps what the layout holds.
        if (day && rows[i]->isGiftBag == 0)
            giftwin::showText(giftwin::child(day, "fntTxt_num"),
                              std::to_string(rows[i]->awardValue));
    }
}

void DailySignInPopWin::loadData() {
    UserData* user = UserData::getInstance();
    const bool signedToday = user->getIsSignIn() != 0;
    setEnable("btn_get", !signedToday);
    const int n = static_cast<int>(Sys::getInstance()->getDailySignInList().size());
    const int c = user->getSignInCnt();
    for (int i = 0; i < n; ++i) {
        engine::Node* day = getNodeByName(dayName(i).c_str());
        if (!day) continue;
        // The last row is never marked as taken because it can be claimed again. With 8 rows and
        // count 8, rows 0 to 6 are marked and row 7 shines until today is signed.
        if (engine::Node* got = giftwin::child(day, "label_getted"))
            got->setVisible(i < c && i < n - 1);
        if (engine::Node* shine = giftwin::child(day, "rectShine"))
            shine->setVisible(!signedToday && (i == c || (c >= n && i == n - 1)));
    }
}

void DailySignInPopWin::claim() {
    UserData* user = UserData::getInstance();
    if (user->getIsSignIn() != 0) return;
    const auto& rows = Sys::getInstance()->getDailySignInList();
    const int row = claimRow(user->getSignInCnt(), static_cast<int>(rows.size()));
    if (row < 0) return;
    const Sys::DailySignIn* day = rows[static_cast<size_t>(row)];
    // `isGiftBag` is both switch and id: 0 pays the row's own type and value, and any other number
    // is handed to OfferGrant.
    if (day->isGiftBag == 0) {
        user->recvAward(day->awardType, day->awardValue);
    } else {
        OfferGrant(1, day->isGiftBag, 1, kGrantSource);
    }
    // The row was picked from the old count, so the count rises only after the award. The flag is
    // set first, so a repaint caused by the new count already sees today as signed.
    user->setIsSignIn(1);
    user->addSignInCnt();
    user->saveSoon();
}

void DailySignInPopWin::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "btn_get") {
        claim();
        loadData();
    } else if (button->getName() == "close_btn") {
        closePopWin(true);
    }
}
