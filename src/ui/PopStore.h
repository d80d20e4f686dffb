#pragma once
// The store: gift bags, gold packs and gem packs on three pages, each built the first time it
// is shown. Taking an item grants its gift bag; the store closes once the grant is announced,
// so one visit grants at most one item.

#include "ui/BaseUI.h"

class PopStore : public BaseUI {
  public:
    enum Page { GIFT_BAGS = 1, GOLD = 2, GEMS = 3 };

    static PopStore* create(int page);
    bool init(int page);

    void ClickButtonResponse(engine::Node* button) override;
    void ClickBuyButtonResponse(engine::Node* button, int pressMillis) override;
    void clickEscape() override { closePopWin(true); }

    void switichTab(int page);
    void showGiftBagPanel();
    void showGoldPanel();
    void showDimondPanel();

    int getPage() const { return page_; }

  protected:
    PopStore() = default;
    ~PopStore() override;
    ENGINE_CREATABLE;

  private:
    void showPackPanel(const char* listName, int buyType, const char* textKey);
    void answer(engine::Node* button);

    int page_ = GIFT_BAGS;
    // Set by the first item press; later presses of the same visit are ignored.
    bool granted_ = false;
};
