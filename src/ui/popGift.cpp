/*
 * Builds a gift window from the gift-pop record of its type and hands out the pack when the player
 * confirms. The record's style picks the layout, and fillStyle() then writes the amounts and
 * pictures that this layout has places for. Button presses arrive in ClickBuyButtonResponse(),
 * which either grants the pack or reports the close, and then goes through finish(). finish() and
 * onExit() share onDone_, and whichever takes it first clears it, so the callback runs at most
 * once.
 */
#include "ui/popGift.h"

#include <algorithm>
#include <string>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "common/ResCSB.h"
#include "data/Sys.h"
#include "ui/GiftWinParts.h"

namespace {

// Shown as the source of the grant; changes nothing.
constexpr int kGrantSource = 0;

std::string plus(int n) {
    return "+" + std::to_string(n);
}

}  // namespace

popGift* popGift::create(int giftType, std::function<void()> onDone, std::function<void()> second) {
    // Checked before anything is built, because init() also gives up without a record but only
    // after it has made its two stat calls.
    if (!Sys::getInstance()->getGiftPopByGiftbagType(giftType)) return nullptr;
    return engine::makeAutoreleased<popGift>(giftType, std::move(onDone), std::move(second));
}

bool popGift::init(int giftType, std::function<void()> onDone, std::function<void()> second) {
    if (!BaseUI::init()) return false;
    giftType_ = giftType;
    onDone_ = std::move(onDone);
    second_ = std::move(second);
    JniUtil::stat(8, 1, 0, 0);
    JniUtil::stat(10, 1, giftType, 0);
    const Sys::GiftPop* pop = Sys::getInstance()->getGiftPopByGiftbagType(giftType);
    if (!pop) return false;
    // The style names both the layout and its picture folder: style 3 loads PopGiftType_3 and
    // takes its pictures from blazewingUI/PopGiftType_3/.
    style_ = pop->style;
    const std::string layout = "PopGiftType_" + std::to_string(style_);
    initWidget(layout.c_str(), 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "close_btn_small", "tuchLayer", "btn_buy"})
        wireButton(name, Wiring::Buy);
    engine::Node* buy = getNodeByName("btn_buy");
    if (engine::Node* label = giftwin::child(buy, "btnFont_buy")) label->setVisible(true);
    if (engine::Node* label = giftwin::child(buy, "btnFont_get")) label->setVisible(false);
    setVisible("tuchLayer", false);
    setVisible("close_btn_small", false);
    for (const auto& [node, picture] : pop->material)
        giftwin::showPicture(getNodeByName(node.c_str()),
                             "blazewingUI/" + layout + "/" + picture + ".png");
    if (buy) {
        if (ResCSB* hand = Res::createWithCSB("blazewingUI/Ani_guild2.csb")) {
            hand->getNode()->setPosition(engine::Vec2(290, -80));
            buy->addChild(hand->getNode(), 2, "guidetip");
            hand->playLoop();
        }
    }
    fillStyle();
    return true;
}

// Relies on init() having found a record for giftType_, since the result is dereferenced right
// away. A style without a case, such as 5, keeps what init() put in place.
void popGift::fillStyle() {
    const Sys::GiftPop& pop = *Sys::getInstance()->getGiftPopByGiftbagType(giftType_);
    auto text = [this](const char* name, const std::string& value) {
        giftwin::showText(getNodeByName(name), value);
    };
    auto picture = [this](const char* name, const std::string& path) {
        giftwin::showPicture(getNodeByName(name), path);
    };
    switch (style_) {
        case 1:
            picture("container_robbot",
                    "blazewingUI/HeroPic/robbot" + std::to_string(pop.hero) + ".png");
            picture("container_hero",
                    "blazewingUI/HeroPic/role" + std::to_string(pop.hero) + ".png");
            text("goldNum", std::to_string(pop.gold));
            break;
        case 2:
            text("goldNum", plus(pop.gold));
            text("gemNum", plus(pop.gem));
            text("epNum", plus(pop.ep));
            text("bookNum", plus(pop.book));
            break;
        case 3: {
            // The first positive amount wins in the order gold, gem, prop, and the branches below
            // choose pictures in the same order, so number and picture agree. With gold 0, gem 50
            // and prop 3 the window says +50 beside the gem pictures. A negative prop is shown as
            // +0.
            const int amount = pop.gold > 0  ? pop.gold
                               : pop.gem > 0 ? pop.gem
                                             : std::max(pop.prop, 0);
            text("goldNum", plus(amount));
            text("extraNum", plus(pop.extra));
            text("extraNum1", plus(pop.extra));
            if (pop.gold >= 1) {
                picture("gold", "blazewingUI/Common/gold.png");
                picture("font_gold", "blazewingUI/PopGift/font_gold.png");
                picture("gold_m", "blazewingUI/PopStoreObject_1/pic_gold_b.png");
                picture("gold_small", "blazewingUI/PopStoreObject_1/pic_gold_s.png");
            } else if (pop.gem >= 1) {
                picture("gold", "blazewingUI/Common/gem.png");
                picture("font_gold", "blazewingUI/PopGift/font_gem.png");
                picture("gold_m", "blazewingUI/PopStoreObject_1/picGem_b.png");
                picture("gold_small", "blazewingUI/PopStoreObject_1/picGem_s.png");
            } else {
                picture("gold", "blazewingUI/Common/xuanLinHe.png");
                picture("font_gold", "blazewingUI/PopGift/font_xuanLinHe.png");
                picture("gold_small", "blazewingUI/Common/xuanLinHe.png");
            }
            break;
        }
        case 4:
            // One place serves two rewards: gold 500 with ep 20 shows 500, and the block below
            // swaps in the gold picture and title. Without gold the pictures already there stay.
            text("epNum", std::to_string(pop.gold >= 1 ? pop.gold : pop.ep));
            if (pop.gold > 0) {
                picture("container_pic", "blazewingUI/PopStoreObject_1/pic_gold_b.png");
                picture("container_name", "blazewingUI/PopGift/font_gold.png");
            }
            break;
        case 6:
            text("goldNum", std::to_string(pop.gold >= 1 ? pop.gold : pop.gem));
            break;
        case 7:
            text("extraNum1", std::to_string(pop.extra));
            break;
        default:
            break;
    }
}

void popGift::onExit() {
    BaseUI::onExit();
    // Only a window that was closed; a screen torn down around it runs nothing.
    if (!isClosed() || !onDone_) return;
    // Moved to a local and cleared before the call: a moved-from std::function has an unspecified
    // value, and the callback must not still be stored if it leads back here.
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    done();
}

// Runs on-done before it closes the window. onDone_ is already empty when the close leads to
// onExit(), so that path does not run it again.
void popGift::finish() {
    if (isClosed()) return;
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    if (done) done();
    closePopWin(true);
}

void popGift::ClickBuyButtonResponse(engine::Node* button, int /*pressMillis*/) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "btn_buy" || name == "tuchLayer") {
        // The grant comes before finish(), so on-done runs after the pack has been handed out.
        OfferGrant(1, giftType_, 1, kGrantSource);
        finish();
    } else if (name == "close_btn" || name == "close_btn_small") {
        JniUtil::stat(11, 1, giftType_, 0);
        finish();
    }
}
