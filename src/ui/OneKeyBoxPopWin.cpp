/*
 * Shows the hero level pack and turns one press into either a grant for the current hero or a
 * plain close. init wires four nodes to the Buy handler and then hides two of them, tuchLayer and
 * the small close button. ClickBuyButtonResponse takes the window off the open list, grants if the
 * press was a confirm, and closes.
 */
#include "ui/OneKeyBoxPopWin.h"

#include <string>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "common/ResCSB.h"
#include "engine/ui/Widget.h"
#include "player/UserData.h"
#include "ui/GiftWinParts.h"
#include "ui/PublicPopWin.h"

namespace {

// The shop type of a hero's level pack.
constexpr int kLevelPack = 4;
// Shown as the source of the grant; changes nothing.
constexpr int kGrantSource = 0;

}  // namespace

OneKeyBoxPopWin* OneKeyBoxPopWin::create(std::function<void()> fn) {
    return engine::makeAutoreleased<OneKeyBoxPopWin>(std::move(fn));
}

bool OneKeyBoxPopWin::init(std::function<void()> fn) {
    if (!BaseUI::init()) return false;
    fn_ = std::move(fn);
    JniUtil::stat(8, 1, 0, 0);
    initWidget("PopOneKey20Level", 2);
    JniUtil::stat(10, 4, 1, 0);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "close_btn_small", "tuchLayer", "btn_buy"})
        wireButton(name, Wiring::Buy);
    engine::Node* buy = getNodeByName("btn_buy");
    if (buy) {
        if (ResCSB* hand = Res::createWithCSB("blazewingUI/Ani_guild2.csb")) {
            // The hand is a child of the buy button, so this offset is measured from the button
            // and the hand moves with it.
            hand->getNode()->setPosition(engine::Vec2(290, -80));
            buy->addChild(hand->getNode(), 2, "guidetip");
            hand->playLoop();
        }
    }
    if (engine::Node* label = giftwin::child(buy, "btnFont_get")) label->setVisible(false);
    if (engine::Node* label = giftwin::child(buy, "btnFont_buy")) label->setVisible(true);
    setVisible("tuchLayer", false);
    setVisible("close_btn_small", false);
    return true;
}

void OneKeyBoxPopWin::ClickBuyButtonResponse(engine::Node* button, int /*pressMillis*/) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    const bool confirm = name == "btn_buy" || name == "tuchLayer";
    if (!confirm && name != "close_btn" && name != "close_btn_small") return;
    if (!confirm) JniUtil::stat(11, 4, 1, 0);
    // Turned off before the grant, so that a further touch on the same button cannot start a
    // second one.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) widget->setTouchEnabled(false);
    // This window, whatever opened above it since.
    PublicPopWin::openWins.eraseObject(this);
    // Runs after the erase, so a window opened by the grant finds this one already off the list.
    if (confirm) OfferGrant(kLevelPack, UserData::getInstance()->getHeroId(), 1, kGrantSource);
    closePopWin(true);
}
