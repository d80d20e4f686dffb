#pragma once
// The reward of a time-limited challenge: its rewards, the time left while the level is not
// cleared, and a take button once it is.

#include "ui/BaseUI.h"

class PopTimePassGift : public BaseUI {
  public:
    static constexpr int kMaxRewards = 3;

    static PopTimePassGift* create(int areaId, int levelId, bool cleared);
    bool init(int areaId, int levelId, bool cleared);

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(true); }

    void update(float dt) override;
    void loadRes();

    // hours (unpadded) ":" MM ":" SS.
    static std::string timeText(int seconds);

  protected:
    PopTimePassGift() = default;
    ~PopTimePassGift() override;
    ENGINE_CREATABLE;

  private:
    bool cleared_ = false;
    int areaId_ = 0;
    int levelId_ = 0;
};
