#pragma once
// The lucky-draw turntable: eight weighted prizes, a free draw every 15 minutes or a paid one
// for gems. The prize is drawn and handed over the moment the draw is paid for; the turn of
// the wheel only shows it, so leaving during the turn loses nothing.

#include <string>
#include <vector>

#include "ui/BaseUI.h"

class LuckyDrawPopWin : public BaseUI {
  public:
    static constexpr int kSpinGems = 20;
    static constexpr int kGemPackGift = 14;
    static constexpr int kFreeDrawMinutes = 15;
    // Whole turns added to the prize's angle so the wheel visibly spins.
    static constexpr float kExtraTurns = 11160.0f;

    static LuckyDrawPopWin* create();
    bool init() override;

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(false); }

    // A weighted draw over the table's rows (negative weights count as 0) from the shared
    // random generator; 0 when the weights add up to nothing.
    static int getLuckyId();
    // The sum of the weights that count (negative ones count as 0), at most INT_MAX.
    static int totalWeight();
    // Where the pointer stops for a prize id, in degrees (before the extra turns).
    static float getLuckyAngle(int id);
    // Replaces the table's weights slot by slot with those of the host that are non-negative
    // integers; other and extra entries are ignored.
    static void applyHostWeights(const std::vector<std::string>& weights);
    // "00:" + minutes (a leading "0" below 10) + ":" + seconds (a leading "0" below 10).
    static std::string freeTimeText(int seconds);

    bool isSpinning() const { return spinning_; }

  protected:
    LuckyDrawPopWin() = default;
    ~LuckyDrawPopWin() override;
    ENGINE_CREATABLE;

  private:
    void loadRes();
    void loadData();
    void updateFreeTime();
    // Draws, grants and starts the turn; false (nothing drawn) when no prize can be drawn.
    bool showLuckyAction();
    void finishSpin(int luckyId);
    void setButtonsTouchable(bool touchable);

    bool spinning_ = false;
};
