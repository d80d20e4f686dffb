#pragma once
// An area's star chest on the map screen: its star count and award; "btn_get" takes it.

#include "ui/BaseUI.h"

class PopStarAward : public BaseUI {
  public:
    static PopStarAward* create(int areaAwardId);
    bool init(int areaAwardId);

    void ClickButtonResponse(engine::Node* button) override;
    int getAreaAwardId() const { return areaAwardId_; }

  protected:
    PopStarAward() = default;
    ENGINE_CREATABLE;

  private:
    int areaAwardId_ = 0;
};
