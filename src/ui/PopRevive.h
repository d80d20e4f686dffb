#pragma once
// The revive offer shown when the hero falls: revive (the revive pack), level up (the hero's
// level pack, which revives too) or decline (the defeat window follows). The completion runs
// at most once, after the grant of the chosen offer has been applied.

#include <functional>

#include "engine/base/Ref.h"
#include "ui/BaseUI.h"

namespace engine {
class CustomEventListener;
}

class PopRevive : public BaseUI {
  public:
    enum Action { NONE = 0, DECLINED = 1, REVIVE = 3, LEVEL_UP = 4 };

    static PopRevive* create(std::function<void()> onDone);
    bool init(std::function<void()> onDone);

    void ClickBuyButtonResponse(engine::Node* button, int pressMillis) override;
    int getAction() const { return action_; }

  protected:
    PopRevive() = default;
    ~PopRevive() override;
    ENGINE_CREATABLE;

  private:
    // Grants the offer and completes on the first "OFFER_GRANTED" after it.
    void grant(int shopType, int shopId);
    void complete();
    void dropGrantListener();

    std::function<void()> onDone_;
    int action_ = NONE;
    int heroId_ = 0;
    engine::RefPtr<engine::CustomEventListener> grantListener_;
};
