/*
 * Runs a three-page shop window. switichTab() resets the tabs, marks one and calls the builder of
 * its page, which fills the list with item cards from the Sys tables. Each card's buy button
 * carries a gift bag type as its tag, and that tag is all a purchase needs. Presses from both
 * click handlers end in answer(), which closes, changes page or requests the grant. The window
 * then closes when the grant is announced, not when the button is pressed.
 */
#include "ui/PopStore.h"

#include <string>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "common/ResCSB.h"
#include "data/Sys.h"
#include "engine/ui/Widget.h"
#include "ui/GiftWinParts.h"

namespace {

// Shown as the source of the grant; changes nothing.
constexpr int kGrantSource = 0;

// Bag types outside these three get no card on the gift bag page, even if the table holds them.
bool listedBagType(int type) {
    return type == 4 || type == 8 || type == 10;
}

}  // namespace

PopStore* PopStore::create(int page) {
    return engine::makeAutoreleased<PopStore>(page);
}

bool PopStore::init(int page) {
    if (!BaseUI::init()) return false;
    JniUtil::stat(8, 2, 0, 0);
    // A page outside 1 to 3 falls back to the gift bags; 0 and 4 both open page 1.
    page_ = (page >= GIFT_BAGS && page <= GEMS) ? page : GIFT_BAGS;
    initWidget("PopStore", 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "label_1", "label_2", "label_3"}) wireButton(name);
    switichTab(page_);
    giftwin::listen(this, OFFER_GRANTED, [this] { closePopWin(true); });
    return true;
}

PopStore::~PopStore() {
    // The listener registered in init() captures this, so it has to go before the object does.
    giftwin::forget(this);
}

void PopStore::switichTab(int page) {
    // Resets all three tabs first, so the previous page needs no tracking: every list is hidden
    // and every tab is drawn as unselected.
    for (int i = 1; i <= 3; ++i) {
        setVisible(("objView_" + std::to_string(i)).c_str(), false);
        engine::Node* tab = getNodeByName(("label_" + std::to_string(i)).c_str());
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(tab)) widget->setBright(true);
        if (engine::Node* normal = giftwin::child(tab, "normal")) normal->setVisible(true);
    }
    engine::Node* tab = getNodeByName(("label_" + std::to_string(page)).c_str());
    // The chosen tab gets the opposite look: not bright, with its "normal" child hidden.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(tab)) widget->setBright(false);
    if (engine::Node* normal = giftwin::child(tab, "normal")) normal->setVisible(false);
    if (page == GIFT_BAGS) showGiftBagPanel();
    if (page == GOLD) showGoldPanel();
    if (page == GEMS) showDimondPanel();
}

void PopStore::showGoldPanel() {
    showPackPanel("objView_2", Sys::Store::GOLD, "gold");
}

void PopStore::showDimondPanel() {
    showPackPanel("objView_3", Sys::Store::GEM, "gem");
}

// Shared by the gold and gem pages, which differ in the list node, the table filter and the unit
// text.
void PopStore::showPackPanel(const char* listName, int buyType, const char* textKey) {
    engine::Node* list = getNodeByName(listName);
    if (!list) return;
    list->setVisible(true);
    // A list that already has children was built on an earlier visit to the page and is just shown
    // again. One that ended up empty is tried again next time.
    if (list->getChildrenCount() > 0) return;
    const std::string unit = GBKToUTF8(textKey);
    for (const Sys::Store* pack : Sys::getInstance()->getStoresBybuyType(buyType)) {
        ResCSB* item = Res::createWithCSB("blazewingUI/PopStoreObject_1.csb");
        if (!item) continue;
        engine::Node* node = item->getNode();
        if (auto* buy = dynamic_cast<engine::ui::Widget*>(giftwin::child(node, "buy_btn"))) {
            // answer() reads this tag back as the id to grant, so it must be the pack's gift bag
            // type and not its position in the list.
            buy->setTag(pack->giftbagType);
            buy->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                    onTouchBuyButton(sender, type);
                });
        }
        giftwin::showText(giftwin::child(node, "fntTxt_name"), unit);
        giftwin::showPicture(giftwin::child(node, "container_title"), pack->title);
        giftwin::showPicture(giftwin::child(node, "container_obj"), pack->content);
        giftwin::showText(giftwin::child(node, "fntTxt_num"), std::to_string(pack->buyValue));
        // The label announces the extra amount, for example 50 followed by the unit, and is hidden
        // when the pack gives none.
        if (engine::Node* label = giftwin::child(node, "label")) {
            giftwin::showText(giftwin::child(label, "txt_cnt"),
                              std::to_string(pack->isPresented) + unit);
            label->setVisible(pack->isPresented > 0);
        }
        node->setPosition(
            engine::Vec2(static_cast<float>(pack->posX), static_cast<float>(pack->posY)));
        list->addChild(node);
    }
}

void PopStore::showGiftBagPanel() {
    engine::Node* list = getNodeByName("objView_1");
    if (!list) return;
    list->setVisible(true);
    if (list->getChildrenCount() > 0) return;
    const Sys* sys = Sys::getInstance();
    for (int type : sys->getGiftbagTypes()) {
        if (!listedBagType(type)) continue;
        const auto items = sys->getGiftbagssByGiftbagType(type);
        // Needed for more than skipping blank cards: items.back() below requires at least one
        // item.
        if (items.empty()) continue;
        ResCSB* card = Res::createWithCSB("blazewingUI/PopStoreObject_2.csb");
        if (!card) continue;
        engine::Node* node = card->getNode();
        std::string title, content;
        // One card stands for all rows of a bag. Rows with an empty title or content are passed
        // over, and where several are filled the last one wins.
        for (const Sys::GiftBag* item : items) {
            if (!item->title.empty()) title = item->title;
            if (!item->content.empty()) content = item->content;
        }
        giftwin::showPicture(giftwin::child(node, "container_title"), title);
        giftwin::showPicture(giftwin::child(node, "container_obj"), content);
        if (auto* buy = dynamic_cast<engine::ui::Widget*>(giftwin::child(node, "buy_btn"))) {
            // The tag takes the bag type of the loop; inside the lambda below, the name type means
            // the touch event instead.
            buy->setTag(type);
            buy->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::TouchEventType type) {
                    onTouchBuyButton(sender, type);
                });
        }
        for (size_t k = 0; k < items.size(); ++k) {
            // Node names count from 1 while items counts from 0, so items[0] fills fntTxt_name1
            // and fntTxt_num1.
            const std::string n = std::to_string(k + 1);
            giftwin::showText(giftwin::child(node, "fntTxt_name" + n), items[k]->text);
            giftwin::showText(giftwin::child(node, "fntTxt_num" + n),
                              "+" + std::to_string(items[k]->awardValue));
        }
        const Sys::GiftBag* placed = items.back();
        // The first row with both coordinates non-zero after truncation places the card. With rows
        // at (0, 0), (120, 80) and (300, 40) it stands at (120, 80). A row at (0, 50) does not
        // qualify, and if none does, the last row is used.
        for (const Sys::GiftBag* item : items) {
            if (static_cast<int>(item->posX) != 0 && static_cast<int>(item->posY) != 0) {
                placed = item;
                break;
            }
        }
        node->setPosition(engine::Vec2(static_cast<float>(static_cast<int>(placed->posX)),
                                       static_cast<float>(static_cast<int>(placed->posY))));
        list->addChild(node);
    }
}

// Buttons are told apart by name, and any name other than the four wired in init() is taken as an
// item's buy button.
void PopStore::answer(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "close_btn") {
        closePopWin(true);
    } else if (name == "label_1") {
        switichTab(GIFT_BAGS);
    } else if (name == "label_2") {
        switichTab(GOLD);
    } else if (name == "label_3") {
        switichTab(GEMS);
    } else if (!granted_) {
        // Set before the request, so a further press that arrives before the window closes cannot
        // ask for a second grant.
        granted_ = true;
        OfferGrant(1, button->getTag(), 1, kGrantSource);
    }
}

void PopStore::ClickButtonResponse(engine::Node* button) {
    answer(button);
}

void PopStore::ClickBuyButtonResponse(engine::Node* button, int /*pressMillis*/) {
    answer(button);
}
