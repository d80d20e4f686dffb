#include "game/StoryDialog.h"

#include "engine/base/Log.h"

StoryDialog* StoryDialog::create(int dialogId, Done done) {
    return engine::makeAutoreleased<StoryDialog>(dialogId, std::move(done));
}

bool StoryDialog::init(int dialogId, Done done) {
    if (!BaseUI::init()) return false;
    dialogId_ = dialogId;
    done_ = std::move(done);
    engine::log("dialogue %d", dialogId);
    // The page chain is not built yet: close on the next frame.
    scheduleOnce([this](float) { close(); }, 0, "close");
    return true;
}

void StoryDialog::close() {
    Done done = std::move(done_);
    done_ = nullptr;
    removeFromParent();
    if (done) done();
}
