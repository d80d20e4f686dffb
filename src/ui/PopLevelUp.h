#pragma once
// The level-up window: the hero's level before and after the battle, what each of its numbers
// gained, its fighting force and picture; the confirm button runs the completion.

#include <functional>

#include "ui/BaseUI.h"

class PopLevelUp : public BaseUI {
  public:
    static PopLevelUp* create(int heroId, std::function<void()> onDone);
    bool init(int heroId, std::function<void()> onDone);

    void ClickButtonResponse(engine::Node* button) override;
    int getHeroId() const { return heroId_; }

  protected:
    PopLevelUp() = default;
    ENGINE_CREATABLE;

  private:
    void loadRes();

    int heroId_ = 0;
    std::function<void()> onDone_;
};
