#pragma once
// The treasure box found during a battle: it credits its gold and, on the first levels, leads
// on to the starter gift. The battle waits while it is open and resumes when `done` runs,
// here or through the gift window it opens.

#include <functional>

#include "ui/BaseUI.h"

class BattlegroundBox : public BaseUI {
  public:
    // The last level on which a box with a gift id leads on to the starter gift.
    static constexpr int kLastGiftLevel = 1002;
    static constexpr int kStarterGift = 4;

    static BattlegroundBox* create(int gold, int giftId, std::function<void()> done);
    bool init(int gold, int giftId, std::function<void()> done);

    void ClickButtonResponse(engine::Node* button) override;
    // Closed another way (the Back key): no gold, but the battle goes on.
    void onExit() override;

  protected:
    BattlegroundBox() = default;
    ENGINE_CREATABLE;

  private:
    std::function<void()> done_;
    int gold_ = 0;
    int giftId_ = 0;
};
