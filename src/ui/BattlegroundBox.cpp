/*
 * Builds the treasure box window, pays its gold on a button press and hands the battle back
 * through `done_`. The callback is moved out of the member before it is used, so it runs from one
 * place at most: the click handler, the gift window it is passed to, or onExit when the box closes
 * another way.
 */
#include "ui/BattlegroundBox.h"

#include <string>

#include "common/ResCSB.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "ui/GiftWinParts.h"
#include "ui/PublicPopWin.h"

BattlegroundBox* BattlegroundBox::create(int gold, int giftId, std::function<void()> done) {
    return engine::makeAutoreleased<BattlegroundBox>(gold, giftId, std::move(done));
}

bool BattlegroundBox::init(int gold, int giftId, std::function<void()> done) {
    if (!BaseUI::init()) return false;
    gold_ = gold;
    giftId_ = giftId;
    done_ = std::move(done);
    initWidget("PopGiftType_5", 2);
    setDefaultButtons({"get_btn"});
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "close_btn_small", "tuchLayer", "btn_buy"})
        wireButton(name);
    setVisible("close_btn_small", false);
    setVisible("tuchLayer", false);
    setVisible("btnFont_buy", false);
    giftwin::showPicture(getNodeByName("Font_tipsPic"),
                         "blazewingUI/PopGiftType_5/Font_battleBoxTips.png");
    giftwin::showPicture(getNodeByName("container_title"),
                         "blazewingUI/PopGiftType_5/title_battleBox.png");
    giftwin::showText(giftwin::child(getNodeByName("awardItemBase1"), "fntTxt_goldNum"),
                      "+" + std::to_string(gold));
    setVisible("awardItemBase2", false);
    if (engine::Node* buy = getNodeByName("btn_buy")) {
        if (ResCSB* hand = Res::createWithCSB("blazewingUI/Ani_guild2.csb")) {
            hand->getNode()->setPosition(engine::Vec2(290, -80));
            buy->addChild(hand->getNode(), 2, "guidetip");
            hand->playLoop();
        }
    }
    return true;
}

void BattlegroundBox::onExit() {
    BaseUI::onExit();
    // Only a box that was closed; a screen torn down around it runs nothing.
    if (!isClosed() || !done_) return;
    // The callback leaves the member before it runs, so a nested exit finds nothing to run and the
    // function stays valid whatever it does to this window.
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    done();
}

void BattlegroundBox::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    // This window, whatever opened above it since.
    PublicPopWin::openWins.eraseObject(this);
    if (name == "close_btn" || name == "get_btn") {
        UserData::getInstance()->addGold(gold_);
        UserData::getInstance()->saveSoon();
    }
    const game::Session* session = game::Session::getInstance();
    const int level = session ? session->mapId : 0;
    // Must be emptied before closePopWin below. Otherwise onExit would find it and resume the
    // battle while the gift window is still open.
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    // The gift id is only tested for being non-zero; the window opened is the starter gift in any
    // case. Id 9 on level 1002 opens it, while on level 1003 the battle resumes directly. Without
    // a session the level is 0 and counts as an early one.
    if (giftId_ != 0 && level <= kLastGiftLevel) {
        PublicPopWin::showGift(kStarterGift, std::move(done), {});
    } else if (done) {
        done();
    }
    closePopWin(true);
}
