#pragma once
// The online-time awards: rewards that unlock after minutes played today, a countdown to the
// next one, and a take button for the first claimable award.

#include "ui/BaseUI.h"

class OnLineAwardPopWin : public BaseUI {
  public:
    static OnLineAwardPopWin* create();
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(true); }

    // Id of the first award, in table order, that is claimable and not taken; 0 when none.
    static int getAwardId();
    // Seconds until the first row not reached yet; -1 when every row is reached.
    static int countdown();

  protected:
    OnLineAwardPopWin() = default;
    ~OnLineAwardPopWin() override;
    ENGINE_CREATABLE;

  private:
    void loadRes();
    void refreshData();
    void upDateTime();
};
