#pragma once
// The daily sign-in: a ladder of day rewards, one claimed per calendar day. Rows already
// claimed are marked, today's reward shines, and the last row keeps being offered once the
// ladder is complete.

#include "ui/BaseUI.h"

class DailySignInPopWin : public BaseUI {
  public:
    static DailySignInPopWin* create();
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(true); }

    // The row the next claim takes for a sign-in count of `count` with `rows` rows: row
    // `count` while there is one, else the eighth row, or the last row of a shorter table.
    static int claimRow(int count, int rows);

  protected:
    DailySignInPopWin() = default;
    ~DailySignInPopWin() override;
    ENGINE_CREATABLE;

  private:
    void loadRes();
    void loadData();
    void claim();
};
