// The store window: its three pages built when first shown, the gift-bag, gold and gem items,
// and the one grant of a visit.

#include <gtest/gtest.h>

#include <string>

#include "bridge/ChannelMsgDispatcher.h"
#include "engine/ui/ScrollView.h"
#include "game/GiftTestSupport.h"
#include "game/WindowFixture.h"
#include "ui/PopStore.h"

namespace {

using namespace gifttest;

// Builds one row for sys_stores.xml. buyType picks the page: 0 is listed on page 2 (gold) and 1 on
// page 3 (gems). bag is the gift-bag type granted when the pack is taken. pack(2, 0, 20000, 200,
// 12, 500) thus becomes a gold pack at x 500 that shows "20000", a bonus of 200 and grants bag 12.
engine::Value pack(int id, int buyType, int value, int presented, int bag, int x) {
    return engine::Value(
        engine::ValueMap{{"id", id},
                         {"name", "pack " + std::to_string(id)},
                         {"buyType", buyType},
                         {"buyValue", value},
                         {"isPresented", presented},
                         {"posX", x},
                         {"posY", 300},
                         {"title", "blazewingUI/PopStoreObject_1/pic_gold_s.png"},
                         {"content", "blazewingUI/PopStoreObject_1/pic_gold_b.png"},
                         {"giftbagType", bag}});
}

// Builds one row for sys_giftbags.xml, which is one reward and not a whole bag: rows sharing a
// type are merged into one item on page 1. The coordinates are doubles so that a test can pass
// fractions.
engine::Value bagItem(int id, int type, const std::string& text, int value, double x, double y,
                      const std::string& title = "") {
    return engine::Value(engine::ValueMap{{"id", id},
                                          {"name", text},
                                          {"text", text},
                                          {"giftbagType", type},
                                          {"awardType", 1},
                                          {"awardValue", value},
                                          {"posX", x},
                                          {"posY", y},
                                          {"title", title},
                                          {"content", ""}});
}

class StoreTest : public windowtest::WindowTest {
  protected:
    // The channel and the dispatcher are reached statically and outlive a test. The pack-taking
    // test ends with a grant still queued, which the next test would otherwise find in its own
    // queue.
    void TearDown() override {
        Channel::clear();
        ChannelMsgDispatcher::destroyInstance();
        WindowTest::TearDown();
    }

    // Runs one dispatcher pass. A press on a buy button only queues the grant; the store reacts to
    // it here, so check queued() before this call.
    void drainChannel() { ChannelMsgDispatcher::getInstance()->loop(0.1f); }

    // Gives 0 both for a list that is absent and for one without children, so 0 means "not filled"
    // and does not tell which. win must not be null.
    size_t items(BaseUI* win, int page) {
        engine::Node* list = win->getNodeByName(("objView_" + std::to_string(page)).c_str());
        return list ? list->getChildrenCount() : 0;
    }

    bool pageShown(BaseUI* win, int page) {
        engine::Node* list = win->getNodeByName(("objView_" + std::to_string(page)).c_str());
        return list && list->isVisible();
    }

    // The i-th item (0-based) of a page's list.
    engine::Node* item(BaseUI* win, int page, size_t i) {
        // A missing node, a node of another type and an index past the end all end in nullptr.
        // With 2 items, i may be 0 or 1.
        auto* list = dynamic_cast<engine::ui::ScrollView*>(
            win->getNodeByName(("objView_" + std::to_string(page)).c_str()));
        return list && i < list->getChildren().size() ? list->getChildren()[i] : nullptr;
    }
};

TEST_F(StoreTest, OpeningOnTheGemPageBuildsOnlyTheGemListAndGoldOnItsFirstTabPress) {
    PublicPopWin::showStore(3);
    BaseUI* win = shown("PopStore");
    ASSERT_NE(win, nullptr);
    // The expected counts come from the loaded tables, so changed shop data does not break the
    // test. They must be above 0: with an empty gold table, page 2 would hold 0 items before and
    // after its tab press and prove nothing.
    const size_t gemPacks = Sys::getInstance()->getStoresBybuyType(1).size();
    const size_t goldPacks = Sys::getInstance()->getStoresBybuyType(0).size();
    ASSERT_GT(gemPacks, 0u);
    ASSERT_GT(goldPacks, 0u);
    EXPECT_EQ(items(win, 3), gemPacks);
    EXPECT_EQ(items(win, 2), 0u);
    EXPECT_EQ(items(win, 1), 0u);
    EXPECT_TRUE(pageShown(win, 3));
    EXPECT_FALSE(pageShown(win, 2));
    // The tab of the page on show is the one that is not bright and has its "normal" child hidden;
    // the other tabs are the reverse.
    auto* tab3 = dynamic_cast<engine::ui::Widget*>(win->getNodeByName("label_3"));
    EXPECT_FALSE(tab3->isBright());
    EXPECT_FALSE(visibleIn(win, "label_3", "normal"));
    EXPECT_TRUE(visibleIn(win, "label_2", "normal"));

    settle();
    tap(win, "label_2");
    EXPECT_EQ(items(win, 2), goldPacks);
    EXPECT_TRUE(pageShown(win, 2));
    EXPECT_FALSE(pageShown(win, 3));
    EXPECT_TRUE(tab3->isBright());
    // Going back to a page already built must reuse its list. Building it again on top would
    // double the count.
    tap(win, "label_3");
    EXPECT_EQ(items(win, 3), gemPacks);
    EXPECT_EQ(countLog("host call: Stat(IIII)V 8 2 0 0"), 1);
    // Asking for the store while it is open, even on another page, must not stack a second window.
    PublicPopWin::showStore(1);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(StoreTest, TheGiftBagPageListsOnlyItsThreeBagTypes) {
    // Types 4 and 8 have two rows each and become one item each. The row of type 6 is left out, so
    // five rows give 2 items.
    replaceTable("sys_giftbags.xml",
                 {bagItem(1, 4, "Gold", 500, 0, 0, "blazewingUI/PopGiftType_2/title.png"),
                  bagItem(2, 4, "Gems", 20, 300.7, 240.2), bagItem(3, 6, "Hero", 1, 10, 10),
                  bagItem(4, 8, "Gold", 900, 0, 50), bagItem(5, 8, "EP", 30, 0, 0)});
    PublicPopWin::showStore(1);
    BaseUI* win = shown("PopStore");
    ASSERT_EQ(items(win, 1), 2u);
    engine::Node* first = item(win, 1, 0);
    // Rows fill the numbered labels in table order: the second row's name goes to fntTxt_name2,
    // and the first row's value to fntTxt_num1 with a plus sign.
    EXPECT_EQ(giftwin::textOf(BaseUI::seekNodeByName(first, "fntTxt_name2")), "Gems");
    EXPECT_EQ(giftwin::textOf(BaseUI::seekNodeByName(first, "fntTxt_num1")), "+500");
    // The bag's first row sits at 0, 0 and is passed over for the row with both coordinates set.
    // Fractions are cut, not rounded: 300.7 gives 300, where rounding would give 301.
    EXPECT_FLOAT_EQ(first->getPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(first->getPosition().y, 240.0f);
    EXPECT_EQ(BaseUI::seekNodeByName(first, "buy_btn")->getTag(), 4);
    // No item of bag 8 has both coordinates: the last one places it.
    engine::Node* second = item(win, 1, 1);
    // Row 4 offers (0, 50) and row 5 (0, 0), so a y of 50 here would mean that the earlier row had
    // won.
    EXPECT_FLOAT_EQ(second->getPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(second->getPosition().y, 0.0f);
    EXPECT_EQ(BaseUI::seekNodeByName(second, "buy_btn")->getTag(), 8);
}

TEST_F(StoreTest, TheBonusLabelShowsOnlyWithABonus) {
    replaceTable("sys_stores.xml", {pack(1, 0, 5000, 0, 11, 200), pack(2, 0, 20000, 200, 12, 500)});
    PublicPopWin::showStore(2);
    BaseUI* win = shown("PopStore");
    ASSERT_EQ(items(win, 2), 2u);
    engine::Node* plain = BaseUI::seekNodeByName(item(win, 2, 0), "label");
    engine::Node* bonus = BaseUI::seekNodeByName(item(win, 2, 1), "label");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_TRUE(bonus->isVisible());
    // The label joins the isPresented amount and the currency word. The bonus is not added to the
    // main number, which stays 20000 and does not become 20200.
    EXPECT_EQ(giftwin::textOf(BaseUI::seekNodeByName(bonus, "txt_cnt")),
              "200" + BaseUI::GBKToUTF8("gold"));
    EXPECT_EQ(giftwin::textOf(BaseUI::seekNodeByName(item(win, 2, 1), "fntTxt_num")), "20000");
    EXPECT_FLOAT_EQ(item(win, 2, 1)->getPosition().x, 500.0f);
}

TEST_F(StoreTest, TakingAPackGrantsItsBagOnceAndClosesTheStore) {
    replaceTable("sys_stores.xml", {pack(1, 0, 5000, 0, 12, 300), pack(2, 0, 9000, 0, 13, 700)});
    PublicPopWin::showStore(2);
    BaseUI* win = shown("PopStore");
    settle();
    engine::Node* first = BaseUI::seekNodeByName(item(win, 2, 0), "buy_btn");
    engine::Node* second = BaseUI::seekNodeByName(item(win, 2, 1), "buy_btn");
    // Both presses land before the channel is drained, while the window is still open. Only the
    // first may queue a grant, so the queue holds 12 and not 12, 13.
    touch(centreOf(first));
    touch(centreOf(second));
    EXPECT_EQ(queued(GRANT_GIFT_BAG), std::vector<long long>{12});
    EXPECT_NE(shown("PopStore"), nullptr);
    drainChannel();
    EXPECT_EQ(shown("PopStore"), nullptr);
    EXPECT_TRUE(PublicPopWin::openWins.empty());

    // A new visit takes the other pack: the press above did reach it and was refused.
    PublicPopWin::showStore(2);
    // The earlier window has closed, so its pointer and the buttons found in it must not be used
    // again; both are looked up anew.
    win = shown("PopStore");
    settle();
    touch(centreOf(BaseUI::seekNodeByName(item(win, 2, 1), "buy_btn")));
    EXPECT_EQ(queued(GRANT_GIFT_BAG), std::vector<long long>{13});
}

}  // namespace
