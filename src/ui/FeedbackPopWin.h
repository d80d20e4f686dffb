#pragma once
// The feedback form: advice and a phone number handed to the host, which answers with
// "FeedbackStatus" (1 closes the window), and the two ways to consult support.

#include "ui/BaseUI.h"

class FeedbackPopWin : public BaseUI {
  public:
    static FeedbackPopWin* create() { return engine::makeAutoreleased<FeedbackPopWin>(); }
    bool init() override;
    void ClickButtonResponse(engine::Node* button) override;

  protected:
    FeedbackPopWin() = default;
    ~FeedbackPopWin() override;
    ENGINE_CREATABLE;

  private:
    std::string inputText(const char* name) const;
};
