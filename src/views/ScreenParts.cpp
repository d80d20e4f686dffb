/*
 * Gives the menu screens null-tolerant helpers for layout nodes, so that a missing node or a node
 * of another type leaves the screen working without it. The setters look a node up by name or take
 * it directly, test its type with dynamic_cast, and do nothing when the cast fails. holdScreen()
 * records the screen as PublicPopWin's layer, and backKeyCloses() later reads that same layer to
 * find the tutorial overlay.
 */
#include "views/ScreenParts.h"

#include "engine/base/Log.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "ui/BaseUI.h"
#include "ui/PublicPopWin.h"

namespace screenparts {

engine::Scene* holdScreen(engine::Scene* scene, engine::Node* screen, int tag) {
    // Without a screen the scene is returned empty and the previous pop-up layer stays recorded.
    if (!screen) return scene;
    screen->setTag(tag);
    PublicPopWin::Publiclayer = screen;
    scene->addChild(screen);
    return scene;
}

void playTimeline(engine::Node* node, const std::string& layout, bool loop) {
    if (!node) return;
    if (engine::Timeline* timeline = engine::LayoutLoader::createTimeline(layout)) {
        // The timeline is attached to the node before it is started, from frame 0 to its end
        // frame.
        node->runAction(timeline);
        timeline->play(0, timeline->getEndFrame(), loop);
    }
}

engine::Node* find(engine::Node* parent, const std::string& name) {
    return BaseUI::seekNodeByName(parent, name);
}

void show(engine::Node* parent, const std::string& name, bool visible) {
    if (engine::Node* node = find(parent, name)) node->setVisible(visible);
}

void setText(engine::Node* parent, const std::string& name, const std::string& text) {
    engine::Node* node = find(parent, name);
    // At most one of the two casts succeeds, and both give null for a missing node.
    if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
    if (auto* b = dynamic_cast<engine::ui::BitmapText*>(node)) b->setString(text);
}

// Colours plain text nodes only, fully opaque; bitmap text keeps its own look.
void setTextColor(engine::Node* parent, const std::string& name, const engine::Color3B& color) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(find(parent, name)))
        t->setTextColor(engine::Color4B{color.r, color.g, color.b, 255});
}

void setPicture(engine::Node* node, const std::string& path) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setTexture(path);
    } else if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) {
        image->loadTexture(path);
    }
}

void setTouchable(engine::Node* node, bool on) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) widget->setTouchEnabled(on);
}

// True tells the caller to close its screen; every other outcome, including a Back press used up
// by a window, is false. One press therefore closes a window or the screen, never both.
bool backKeyCloses(engine::KeyCode code) {
    if (code == engine::KeyCode::Menu) {
        engine::log("KEY_MENU");
        return false;
    }
    if (code != engine::KeyCode::Back) return false;
    engine::Node* layer = PublicPopWin::Publiclayer;
    // Tested before the windows, so while the guide is up Back does not reach an open window
    // either.
    if (layer && layer->getChildByName("guide")) return false;
    if (PublicPopWin::openWins.empty()) return true;
    PublicPopWin::openWins.back()->clickEscape();
    return false;
}

}  // namespace screenparts
