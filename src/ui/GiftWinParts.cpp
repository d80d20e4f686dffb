/*
 * Helpers that let windows work on layout nodes without knowing their exact kind, plus listener
 * clean-up and a one-frame delay. The node helpers pick the kind by dynamic_cast, which yields
 * null for a null node, so a failed lookup can be passed straight in.
 */
#include "ui/GiftWinParts.h"

#include "common/ListenerRecorder.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "ui/BaseUI.h"

namespace giftwin {

void showPicture(engine::Node* node, const std::string& path) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setTexture(path);
    } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) {
        image->loadTexture(path);
    } else if (auto* button = dynamic_cast<engine::ui::Button*>(node)) {
        button->loadTextureNormal(path);
    }
}

void showText(engine::Node* node, const std::string& text) {
    if (auto* plain = dynamic_cast<engine::ui::Text*>(node)) {
        plain->setString(text);
    } else if (auto* bitmap = dynamic_cast<engine::ui::BitmapText*>(node)) {
        bitmap->setString(text);
    }
}

std::string textOf(const engine::Node* node) {
    if (auto* plain = dynamic_cast<const engine::ui::Text*>(node)) return plain->getString();
    if (auto* bitmap = dynamic_cast<const engine::ui::BitmapText*>(node))
        return bitmap->getString();
    return {};
}

std::string twoDigits(int n) {
    // 7 becomes "07" and 10 stays "10"; larger numbers are not cut.
    return (n < 10 ? "0" : "") + std::to_string(n);
}

engine::Node* child(engine::Node* parent, const std::string& name) {
    // The search starts at the parent itself, so a parent bearing that name is returned before its
    // children are looked at.
    return parent ? BaseUI::seekNodeByName(parent, name) : nullptr;
}

engine::EventHub* liveHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

void forget(const void* owner) {
    ListenerRecorder::getInstance()->remove(owner);
}

void nextFrame(std::function<void()> fn) {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    // With no scheduler there is no next frame to wait for, so the function runs here and the
    // caller's continuation is not lost.
    if (!runtime || !runtime->getScheduler()) {
        if (fn) fn();
        return;
    }
    // The scheduler keeps its target alive until the one call is made.
    engine::Node* target = engine::Node::create();
    // Zero interval and zero repeats give a single call. Each request has a fresh node as target,
    // so several pending ones do not collide under the shared key. The target is not the caller's
    // window, so closing that window does not cancel the call, and `fn` must cope with it being
    // gone.
    runtime->getScheduler()->schedule(
        [fn = std::move(fn)](float) {
            if (fn) fn();
        },
        target, "nextFrame", 0.0f, 0, 0.0f, false);
}

}  // namespace giftwin
