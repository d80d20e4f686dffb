#pragma once
// The general gift window: a pack of rewards described by its gift-pop record, granted as the
// gift bag of its type when the player confirms. The on-done callback runs when the window
// closes, after a grant or on its close buttons; the second callback is kept and never run.

#include <functional>

#include "ui/BaseUI.h"

class popGift : public BaseUI {
  public:
    // Null when the type has no gift-pop record.
    static popGift* create(int giftType, std::function<void()> onDone,
                           std::function<void()> second);
    bool init(int giftType, std::function<void()> onDone, std::function<void()> second);

    void ClickBuyButtonResponse(engine::Node* button, int pressMillis) override;
    void clickEscape() override { finish(); }
    // Closed another way (the Back key closes the newest window directly): on-done still runs,
    // so a caller waiting on it (the battle) goes on.
    void onExit() override;

    int getGiftType() const { return giftType_; }
    int getStyle() const { return style_; }

  protected:
    popGift() = default;
    ENGINE_CREATABLE;

  private:
    void fillStyle();
    void finish();

    int giftType_ = 0;
    std::function<void()> onDone_;
    std::function<void()> second_;
    int style_ = 0;
};
