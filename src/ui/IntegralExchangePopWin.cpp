/*
 * Lists the rewards that points can buy and carries out the exchange. loadRes builds one item per
 * table row and refreshData then sets the balance and which buttons can be pressed, so it has to
 * run after loadRes. The two are tied by the item's name and the button's tag, both made from the
 * row id. A purchase does not repaint by itself: that is left to the listener for the points
 * event.
 */
#include "ui/IntegralExchangePopWin.h"

#include <string>

#include "common/ResCSB.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/ScrollView.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/GiftWinParts.h"

IntegralExchangePopWin* IntegralExchangePopWin::create() {
    return engine::makeAutoreleased<IntegralExchangePopWin>();
}

bool IntegralExchangePopWin::init() {
    if (!BaseUI::init()) return false;
    initWidget("ActPopExchange", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    loadRes();
    refreshData();
    giftwin::listen(this, events::kUdcIntegral, [this] { refreshData(); });
    return true;
}

IntegralExchangePopWin::~IntegralExchangePopWin() {
    giftwin::forget(this);
}

void IntegralExchangePopWin::loadRes() {
    auto* list = dynamic_cast<engine::ui::ScrollView*>(getNodeByName("ScrollView"));
    if (!list) return;
    const auto& rows = Sys::getInstance()->getIntegralExchangeList();
    // Each row adds 200 to the scroll width, so 5 rows give 1000. The items stand 198 apart from
    // 107, which puts the fifth at 107 + 4 * 198 = 899, inside that width.
    list->setInnerContainerSize(engine::Size(200.0f * static_cast<float>(rows.size()), 320.0f));
    list->removeAllChildren();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Sys::IntegralExchange* row = rows[i];
        ResCSB* item = Res::createWithCSB("blazewingUI/ActPopExchange_item.csb");
        // A row whose item layout fails to load leaves a gap at its position. refreshData later
        // finds no node for it and skips it.
        if (!item) continue;
        engine::Node* node = item->getNode();
        node->setPosition(engine::Vec2(107.0f + 198.0f * static_cast<float>(i), 150.0f));
        // refreshData looks the item up again by this name, so both places must build it the same
        // way.
        list->addChild(node, 0, "awardNode" + std::to_string(row->id));
        giftwin::showPicture(giftwin::child(node, "container_award"),
                             getAwardImgPath(row->awardType));
        giftwin::showText(giftwin::child(node, "fntTxt_name"), row->name);
        giftwin::showText(giftwin::child(node, "fntTxt_cnt"),
                          "+" + std::to_string(row->awardValue));
        giftwin::showText(giftwin::child(node, "fntTxt_jiFeng"), std::to_string(row->costValue));
        if (auto* button =
                dynamic_cast<engine::ui::Widget*>(giftwin::child(node, "btn_exchange"))) {
            // The exchange buttons all share one name, so the tag is what tells
            // ClickButtonResponse which row was pressed. It must stay the row id.
            button->setTag(row->id);
            // wireButton looks a button up by name and cannot tell these apart, so each one is
            // connected directly to the same BaseUI handler.
            button->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                    onTouchButton(sender, type);
                });
        }
    }
}

void IntegralExchangePopWin::refreshData() {
    const int points = UserData::getInstance()->getIntegral();
    setTextBMFontValue("BitmapFontLabel", std::to_string(points));
    setTextValue("BitmapFontLabel", std::to_string(points));
    engine::Node* list = getNodeByName("ScrollView");
    if (!list) return;
    for (const Sys::IntegralExchange* row : Sys::getInstance()->getIntegralExchangeList()) {
        engine::Node* item = list->getChildByName("awardNode" + std::to_string(row->id));
        if (auto* button =
                dynamic_cast<engine::ui::Widget*>(giftwin::child(item, "btn_exchange"))) {
            // An exact balance is enough: with 300 points a cost of 300 is enabled and a cost of
            // 301 is not. Touch and brightness change together so that a dimmed button also
            // ignores taps.
            const bool affordable = row->costValue <= points;
            button->setTouchEnabled(affordable);
            button->setBright(affordable);
        }
    }
}

void IntegralExchangePopWin::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "close_btn") {
        closePopWin(true);
        return;
    }
    if (button->getName() != "btn_exchange") return;
    // The row is looked up afresh by id, so no table pointer is kept in the button; an id without
    // a row ends the click below.
    const Sys::IntegralExchange* row =
        Sys::getInstance()->getIntegralExchangeById(button->getTag());
    UserData* user = UserData::getInstance();
    // The null test comes first because the cost is read from the row. The points are taken before
    // the award is given, so a refusal by subIntegral ends the exchange with nothing paid out,
    // even if the button still looked enabled.
    if (!row || !user->subIntegral(row->costValue)) return;
    user->recvAward(row->awardType, row->awardValue);
    user->saveSoon();
    showAwardHint(row->awardType, row->awardValue);
}

// The sound plays even when the layout root or the banner picture is missing; only the visual part
// is skipped.
void IntegralExchangePopWin::showAwardHint(int type, int value) {
    SoundMgr::playSound("updateskill_success");
    engine::Node* root = getLayoutRoot();
    engine::Sprite* hint = engine::Sprite::create("ui/common/hintBg.png");
    if (!root || !hint) return;
    const float width = engine::Runtime::getInstance()->getVisibleSize().width;
    hint->setPosition(engine::Vec2(width / 2, 500.0f));
    hint->setScale(1.8f, 1.15f);
    root->addChild(hint, 0, "awardHint");
    // A text key missing from the table yields an empty string, so the banner still shows the
    // amount.
    const std::string text = GBKToUTF8("awardHint") +
                             GBKToUTF8("awardType_" + std::to_string(type)) + GBKToUTF8("*") +
                             std::to_string(value);
    if (engine::Label* label =
            engine::Label::createWithBMFont("blazewingUI/font/wryhcu.fnt", text)) {
        label->setName("hintText");
        const engine::Size& size = hint->getContentSize();
        // The position is in the banner's own unscaled coordinates, so half its content size is
        // the centre whatever its scale.
        label->setPosition(engine::Vec2(size.width / 2, size.height / 2));
        // The label inherits the banner's stretch, and this scale evens it out: 1.8 * 0.8 = 1.44
        // across and 1.15 * 1.2 = 1.38 down, so the letters keep nearly their normal proportions.
        label->setScale(0.8f, 1.2f);
        label->enableShadow(engine::Color4B{0, 0, 0, 204}, engine::Vec2(0, -1));
        hint->addChild(label);
    }
    // The banner holds for 0.55 s, then rises by 55 while fading for 0.5 s, and is gone after 1.05
    // s. Removing itself at the end keeps repeated exchanges from piling up banners under the
    // root.
    hint->runAction(engine::Sequence::create(
        engine::Wait::create(0.55f),
        engine::Together::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 55)),
                                 engine::FadeOut::create(0.5f)),
        engine::RemoveSelf::create()));
}
