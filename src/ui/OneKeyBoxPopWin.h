#pragma once
// The hero level pack: its confirm raises the current hero by 20 levels (the level-up window
// follows the grant). The factory's function is kept and never run.

#include <functional>

#include "ui/BaseUI.h"

class OneKeyBoxPopWin : public BaseUI {
  public:
    static OneKeyBoxPopWin* create(std::function<void()> fn);
    bool init(std::function<void()> fn);

    void ClickBuyButtonResponse(engine::Node* button, int pressMillis) override;

  protected:
    OneKeyBoxPopWin() = default;
    ENGINE_CREATABLE;

  private:
    std::function<void()> fn_;
};
