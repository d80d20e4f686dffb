#pragma once
// Buys a hero's badge pieces with gems; stays open for further purchases.

#include "data/Sys.h"
#include "ui/BaseUI.h"

class PopBuyChips : public BaseUI {
  public:
    static PopBuyChips* create(int heroId);
    bool init(int heroId);

    void ClickButtonResponse(engine::Node* button) override;
    int getHeroId() const { return heroId_; }

  protected:
    PopBuyChips() = default;
    ~PopBuyChips() override;
    ENGINE_CREATABLE;

  private:
    int heroId_ = 0;
    Sys::buyChip* pack_ = nullptr;
};
