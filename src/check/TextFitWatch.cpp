/*
 * Once per frame, new scenes, open windows and the guide node are queued, left to settle and then
 * searched for text that does not fit. Newness is judged by comparing pointers with those
 * remembered from the previous frames. The queue holds a reference to each node, while the
 * remembered pointers are only compared. afterFrame has to run every frame, because the settling
 * time is counted in its calls.
 */
#include "check/TextFitWatch.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextFit.h"
#include "ui/BaseUI.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace check {

namespace {

// The first layout-made screen or window under a screen, by its layout's name.
const BaseUI* firstBaseUI(engine::Node* node, int depth) {
    // A BaseUI with an empty layout name does not end the search; its children are still tried.
    if (auto* ui = dynamic_cast<const BaseUI*>(node); ui && !ui->getCSBName().empty()) return ui;
    if (depth == 0) return nullptr;
    // A child's whole subtree is searched before its next sibling. With the depth of 4 given by
    // screenName, nodes up to four levels below the scene are reached.
    for (engine::Node* child : node->getChildren())
        if (child)
            if (const BaseUI* found = firstBaseUI(child, depth - 1)) return found;
    return nullptr;
}

std::string screenName(engine::Scene* scene) {
    if (const BaseUI* ui = firstBaseUI(scene, 4)) return "screen " + ui->getCSBName();
    // Without a named layout the screen is told by its number, so a current value of 3 gives
    // "screen 3"; with no loader the number is 0.
    const int def =
        SceneLoader::_instance ? static_cast<int>(SceneLoader::_instance->getCurDef()) : 0;
    return "screen " + std::to_string(def);
}

bool isOpenWindow(const engine::Node* node) {
    for (BaseUI* win : PublicPopWin::openWins)
        if (win == node) return true;
    return false;
}

}  // namespace

void TextFitWatch::watch(engine::Node* node, const std::string& name, bool screen) {
    pending_.push_back(Pending{engine::RefPtr<engine::Node>(node), name, 0, screen});
}

void TextFitWatch::afterFrame() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Scene* scene = runtime->getRunningScene();
    if (scene && scene != screen_) {
        screen_ = scene;
        watch(scene, screenName(scene), true);
    }
    std::vector<const BaseUI*> open;
    for (BaseUI* win : PublicPopWin::openWins) {
        open.push_back(win);
        // Only windows absent from the previous frame's list are queued, so one that closes and
        // opens again later is checked again.
        if (std::find(windowsSeen_.begin(), windowsSeen_.end(), win) == windowsSeen_.end())
            watch(win, "window " + win->getCSBName(), false);
    }
    windowsSeen_ = std::move(open);
    engine::Node* guide =
        PublicPopWin::Publiclayer ? PublicPopWin::Publiclayer->getChildByName("guide") : nullptr;
    if (guide && guide != guideSeen_) watch(guide, "window guide", false);
    // Stored even when null, so a guide that goes away and returns is queued again.
    guideSeen_ = guide;

    for (auto it = pending_.begin(); it != pending_.end();) {
        // Gone before it settled (a screen passed through, a window answered at once).
        const bool gone = it->screen ? it->node.get() != scene : !it->node->getParent();
        // A screen is dropped once another scene runs, other surfaces once they have no parent.
        // The queue's own reference keeps the node readable for this test.
        if (gone) {
            it = pending_.erase(it);
        } else if (++it->frames >= kSettleFrames) {
            // A new entry is already counted in the call that queued it, so with kSettleFrames at
            // 40 the check falls 39 calls later.
            check(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextFitWatch::check(const Pending& surface) {
    ++checked_;
    engine::Node* guide =
        PublicPopWin::Publiclayer ? PublicPopWin::Publiclayer->getChildByName("guide") : nullptr;
    // A screen's windows and the tutorial's hand lie over it and are checked on their own.
    auto skip = [&](engine::Node* node) {
        // The surface itself is exempt from skipping; otherwise a window or the guide would be
        // left out of its own check.
        return node != surface.node.get() && (isOpenWindow(node) || node == guide);
    };
    for (const engine::TextFitFault& fault : engine::findTextFitFaults(surface.node.get(), skip)) {
        ++faults_;
        if (fault.kind == engine::TextFitFault::Kind::Overlap)
            std::printf("text fit: %s %s overlaps %s %s %s\n", surface.name.c_str(),
                        fault.path.c_str(), fault.otherPath.c_str(),
                        engine::describeRect(fault.text).c_str(),
                        engine::describeRect(fault.other).c_str());
        else
            std::printf("text fit: %s %s %s %s %s\n", surface.name.c_str(), fault.path.c_str(),
                        engine::textFitKindName(fault.kind),
                        engine::describeRect(fault.text).c_str(),
                        engine::describeRect(fault.other).c_str());
    }
}

}  // namespace check
