#pragma once
// A story dialogue of the battle, added by the battle to its dialogue layer. Until its pages
// are built it logs its id and closes on the next frame, calling `done` as the last page
// would.

#include <functional>

#include "ui/BaseUI.h"

class StoryDialog : public BaseUI {
  public:
    using Done = std::function<void()>;

    static StoryDialog* create(int dialogId, Done done);
    bool init(int dialogId, Done done);

    int getDialogId() const { return dialogId_; }

  protected:
    StoryDialog() = default;
    ENGINE_CREATABLE;

  private:
    void close();

    int dialogId_ = 0;
    Done done_;
};
