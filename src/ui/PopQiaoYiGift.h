#pragma once
// The hub's joy gift: a free 100 gold that comes back every 8 minutes. It has no close button
// of its own; the Back key closes it.

#include "ui/BaseUI.h"

class PopQiaoYiGift : public BaseUI {
  public:
    static constexpr int kGold = 100;
    static constexpr int kReturnMinutes = 8;

    static PopQiaoYiGift* create();
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;

  protected:
    PopQiaoYiGift() = default;
    ENGINE_CREATABLE;
};
