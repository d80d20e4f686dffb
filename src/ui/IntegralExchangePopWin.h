#pragma once
// The points exchange: points earned by clearing levels traded for items. An item the player
// cannot afford is greyed and not touchable.

#include "ui/BaseUI.h"

class IntegralExchangePopWin : public BaseUI {
  public:
    static IntegralExchangePopWin* create();
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(true); }

    // The rising "got it" hint of an exchange.
    void showAwardHint(int type, int value);

  protected:
    IntegralExchangePopWin() = default;
    ~IntegralExchangePopWin() override;
    ENGINE_CREATABLE;

  private:
    void loadRes();
    void refreshData();
};
