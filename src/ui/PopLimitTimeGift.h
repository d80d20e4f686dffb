#pragma once
// The hub's flash sale: one companion weapon at 90 % of its gem price while the sale lasts,
// with the time left ticking down. The hub chose the weapon (the "artFactIdIconId" setting).

#include <string>

#include "ui/BaseUI.h"

class PopLimitTimeGift : public BaseUI {
  public:
    static constexpr int kGemPackGift = 14;

    static PopLimitTimeGift* create(int secondsLeft);
    bool init(int secondsLeft);

    void ClickButtonResponse(engine::Node* button) override;
    void clickEscape() override { closePopWin(true); }

    void updateTime(float dt);
    void buyArtifactIcon();
    void loadArtifactIcon();

    // The sale price of a gem price: 10 % off, in single precision, truncated.
    static int salePrice(int costDiamond);
    int getSalePrice() const { return salePrice_; }
    int getArtifactId() const { return artifactId_; }

  protected:
    PopLimitTimeGift() = default;
    ~PopLimitTimeGift() override;
    ENGINE_CREATABLE;

  private:
    engine::Node* rolePic_ = nullptr;
    engine::Node* weapon_ = nullptr;
    engine::Node* weaponTitle_ = nullptr;
    int salePrice_ = 0;
    engine::Node* timeLabel_ = nullptr;
    int artifactId_ = 0;
    int secondsLeft_ = 0;
};
