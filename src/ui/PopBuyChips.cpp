/*
 * Sells a pack of one hero's pieces for gems. init looks the pack up by hero id and fills the
 * pictures and numbers from it; the buy button charges the gems, credits the pieces and leaves the
 * window open, or shows a gift pack when the charge is refused. A granted offer closes the window
 * through the event listener.
 */
#include "ui/PopBuyChips.h"

#include <string>

#include "bridge/OfferGrant.h"
#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "player/UserData.h"
#include "ui/PictureContainer.h"
#include "ui/PublicPopWin.h"

namespace {

constexpr int kGemGift = 14;

}  // namespace

PopBuyChips* PopBuyChips::create(int heroId) {
    return engine::makeAutoreleased<PopBuyChips>(heroId);
}

// The listener's lambda captures this, so it must not outlive the window.
PopBuyChips::~PopBuyChips() {
    ListenerRecorder::getInstance()->remove(this);
}

bool PopBuyChips::init(int heroId) {
    if (!BaseUI::init()) return false;
    heroId_ = heroId;
    initWidget("PopBuyChips", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("buy_btn");
    // The record belongs to Sys and is only borrowed here. It may be null, which the code below
    // and the buy button both check.
    pack_ = Sys::getInstance()->getBuyChipById(heroId);
    const std::string id = std::to_string(heroId);
    windowparts::showInContainer(getNodeByName("container_chips"),
                                 "blazewingUI/Common/chips_" + id + ".png");
    windowparts::showInContainer(getNodeByName("container_name"),
                                 "blazewingUI/PopBuyChips/font_" + id + ".png");
    if (pack_) {
        setTextBMFontValue("fntTxt_gemCnt", std::to_string(pack_->gem));
        setTextBMFontValue("fntTxt_cnt", "+" + std::to_string(pack_->chipNum));
    } else {
        engine::log("PopBuyChips: no piece pack for hero %d", heroId);
    }
    events::listen(this, OFFER_GRANTED, [this] { closePopWin(true); });
    return true;
}

void PopBuyChips::ClickButtonResponse(engine::Node* button) {
    if (!button || isClosed()) return;
    const std::string& name = button->getName();
    if (name == "close_btn") {
        closePopWin(true);
    } else if (name == "buy_btn") {
        // Without a pack there is nothing to sell.
        if (!pack_) return;
        UserData* user = UserData::getInstance();
        // subGem is both the test and the payment: pieces are credited only after it succeeds, and
        // a refusal leaves the piece count as it was.
        if (user->subGem(pack_->gem)) {
            user->changeArmoialPieceCntById(heroId_, pack_->chipNum);
            user->saveSoon();
            showBuySuccess(nullptr);
        } else {
            PublicPopWin::showGift(kGemGift, {}, {});
        }
    }
}
