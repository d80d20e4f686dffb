/*
 * Plays a chain of dialogue pages from the Sys data: dialogId_ names the page on view, loadRes
 * fills the layout from its record, and a tap moves dialogId_ on to the record's next page. The
 * last tap and the cases with nothing to show both end in finish, which runs the callback the
 * battle waits for. The touch listener holds a raw pointer to the dialogue, so the destructor has
 * to disarm it.
 */
#include "ui/StoryDialog.h"

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "sound/SoundMgr.h"

namespace {

// Gives null when there is no runtime or it has no hub, so the destructor can also run without
// them.
engine::EventHub* liveHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

}  // namespace

StoryDialog* StoryDialog::create(int dialogId, Done done) {
    return engine::makeAutoreleased<StoryDialog>(dialogId, std::move(done));
}

bool StoryDialog::init(int dialogId, Done done) {
    if (!BaseUI::init()) return false;
    dialogId_ = dialogId;
    done_ = std::move(done);
    layout_ = engine::LayoutLoader::createNode("blazewingUI/PopDrama.csb");
    if (layout_) {
        addChild(layout_);
        layout_->setPosition(engine::Vec2(667, 141));
    }
    // Black at alpha 150 of 255, about 59% opaque; z-order -1 keeps it behind the layout.
    engine::ColorLayer* mask = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150});
    mask->setName("mask");
    addChild(mask, -1);
    if (engine::Node* base = seekNodeByName(layout_, "base")) {
        listener_.reset(engine::TouchOneByOneListener::create());
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](engine::Touch* t) { return TouchBegan(t); };
        listener_->onTouchEnded = [this](engine::Touch* t) { TouchEnded(t); };
        if (engine::EventHub* hub = liveHub()) hub->addListener(listener_.get(), base);
    }
    if (engine::Node* arrow = seekNodeByName(layout_, "arrow")) {
        // The two moves cancel out, so the arrow bobs 10 units once a second without drifting.
        arrow->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 10)),
                                     engine::MoveBy::create(0.5f, engine::Vec2(0, -10)))));
    }
    if (!listener_) {
        // Without its layout no tap could ever end it, and the battle would stay held.
        engine::log("dialogue %d: \"blazewingUI/PopDrama.csb\" has no \"base\"; skipped",
                    dialogId_);
    } else if (Sys::getInstance()->getDialogById(dialogId_)) {
        loadRes();
        return true;
    } else {
        engine::log("dialogue %d has no page", dialogId_);
    }
    // Nothing to show: end once the battle has added the dialogue.
    scheduleOnce([this](float) { finish(); }, 0, "finish");
    // Still true, although nothing is shown: the scheduled finish needs a live dialogue to run the
    // callback.
    return true;
}

StoryDialog::~StoryDialog() {
    if (!listener_) return;
    // The callbacks capture this, and the listener may outlive the dialogue if something else
    // still holds it.
    listener_->onTouchBegan = nullptr;
    listener_->onTouchEnded = nullptr;
    if (engine::EventHub* hub = liveHub(); hub && !listener_->isRemoved())
        hub->removeListener(listener_.get());
}

// By length alone, "12" gives blazewingUI/HeroPic/role12.png and "boss" gives
// ui/roleImage/boss.png.
std::string StoryDialog::portraitPath(const std::string& avatar) {
    if (avatar.size() < 3) return "blazewingUI/HeroPic/role" + avatar + ".png";
    return "ui/roleImage/" + avatar + ".png";
}

void StoryDialog::loadRes() {
    const Sys::StoryDialog* page = Sys::getInstance()->getDialogById(dialogId_);
    if (!page) return;
    engine::log("dialogue %d", dialogId_);
    engine::Node* left = seekNodeByName(layout_, "container_role_L");
    engine::Node* right = seekNodeByName(layout_, "container_role_R");
    // Both sides are hidden first because the previous page may have used the other one. A side of
    // 1 means left, and any other value means right.
    if (left) left->setVisible(false);
    if (right) right->setVisible(false);
    if (auto* portrait = dynamic_cast<engine::Sprite*>(page->side == 1 ? left : right)) {
        portrait->setScale(1.2f);
        portrait->setVisible(true);
        portrait->setTexture(portraitPath(page->avatar));
    }
    if (auto* name = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(layout_, "fntTxt_name")))
        name->setString(page->name);
    if (auto* text = dynamic_cast<engine::ui::Text*>(seekNodeByName(layout_, "txtDrama")))
        text->setString(page->text);
}

// There is no position test, so a tap outside the dialogue box turns the page too.
bool StoryDialog::TouchBegan(engine::Touch* /*touch*/) {
    return true;
}

void StoryDialog::TouchEnded(engine::Touch* /*touch*/) {
    if (finished_) return;
    SoundMgr::playSound("common_button");
    const Sys* sys = Sys::getInstance();
    // If page 5 names 6 and page 6 names 0, the first tap shows 6 and the second ends the
    // dialogue.
    const Sys::StoryDialog* page = sys->getDialogById(dialogId_);
    // The last page, or a chain that names a page without a record, ends the dialogue.
    if (!page || page->next == 0 || !sys->getDialogById(page->next)) {
        finish();
        return;
    }
    dialogId_ = page->next;
    loadRes();
}

void StoryDialog::finish() {
    if (finished_) return;
    // Set before the callback runs, so a tap or a nested call during it cannot end the dialogue
    // twice.
    finished_ = true;
    // The extra reference, given back by autorelease, keeps this object valid if the callback
    // removes the dialogue or its parent.
    retain();
    autorelease();
    Done done = std::move(done_);
    done_ = nullptr;
    if (done) done();
    removeFromParent();
}
