#pragma once
// A story dialogue of the battle, added by the battle to its dialogue layer: a chain of pages,
// each a portrait on the left or the right, a speaker and a line. It takes every touch while
// open; a tap shows the next page, or after the last one runs `done` and removes the dialogue.
// A page that has no record ends the dialogue the same way.

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "ui/BaseUI.h"

namespace engine {
class TouchOneByOneListener;
}

class StoryDialog : public BaseUI {
  public:
    using Done = std::function<void()>;

    static StoryDialog* create(int dialogId, Done done);
    bool init(int dialogId, Done done);

    int getDialogId() const { return dialogId_; }
    // Shows the page of the current id; logs "dialogue <id>" for it.
    void loadRes();
    // The portrait picture of an avatar: a hero number (fewer than 3 characters) or a name.
    static std::string portraitPath(const std::string& avatar);

    bool TouchBegan(engine::Touch* touch) override;
    void TouchEnded(engine::Touch* touch);
    bool isFinished() const { return finished_; }

  protected:
    StoryDialog() = default;
    ~StoryDialog() override;
    ENGINE_CREATABLE;

  private:
    // Runs `done` and leaves the parent; the dialogue lives on to the end of the frame.
    void finish();

    int dialogId_ = 0;
    Done done_;
    engine::Node* layout_ = nullptr;
    engine::RefPtr<engine::TouchOneByOneListener> listener_;
    bool finished_ = false;
};
