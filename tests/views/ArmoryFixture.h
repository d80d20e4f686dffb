#pragma once
// The artifact and badge screens shown for real by the navigator (every other screen plain),
// with the shipped content, a fresh profile, and presses of their buttons and keys injected
// through the event hub.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/WindowFixture.h"
#include "views/RunesScene.h"
#include "views/WeaponScene.h"

namespace armorytest {

class ArmoryTest : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        SceneLoader::setScreenFactory([](SceneDef def, const engine::Value&) -> engine::Scene* {
            if (def == WEAPON) return WeaponScene::createScene();
            if (def == RUNES) return RunesScene::createScene();
            return nullptr;
        });
    }

    // Goes to the screen and lets it settle; the screen is the pop-up layer.
    template <class Screen>
    Screen* enter(SceneDef def) {
        SceneLoader::loadScene(def, engine::Value());
        frames(3);
        auto* screen = dynamic_cast<Screen*>(PublicPopWin::Publiclayer);
        layer_ = screen;
        return screen;
    }

    static engine::Node* find(engine::Node* parent, const std::string& name) {
        return BaseUI::seekNodeByName(parent, name);
    }

    // Presses the button where a player's finger would.
    void press(engine::Node* button) {
        ASSERT_NE(button, nullptr);
        touch(centreOf(button));
        frames(1);
    }
    void press(BaseUI* screen, const std::string& name) {
        press(screen->getNodeByName(name.c_str()));
    }

    void key(engine::KeyCode code) {
        hub()->dispatchKey(code, true);
        hub()->dispatchKey(code, false);
        frames(1);
    }

    static std::string textOf(engine::Node* parent, const std::string& name) {
        engine::Node* node = find(parent, name);
        if (auto* t = dynamic_cast<engine::ui::Text*>(node)) return t->getString();
        if (auto* b = dynamic_cast<engine::ui::BitmapText*>(node)) return b->getString();
        return "<no text " + name + ">";
    }

    static bool visible(engine::Node* parent, const std::string& name) {
        engine::Node* node = find(parent, name);
        return node && node->isVisible();
    }

    static bool touchable(engine::Node* parent, const std::string& name) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(find(parent, name));
        return widget && widget->isTouchEnabled();
    }

    // The picture file a sprite shows, as found ("" when none).
    static std::string pictureOf(engine::Node* parent, const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(find(parent, name));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
    }

    static bool endsWith(const std::string& s, const std::string& tail) {
        return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
    }

    // The floating tips on the pop-up layer showing `text`.
    int tipsShowing(const std::string& text) const {
        int n = 0;
        if (!PublicPopWin::Publiclayer) return 0;
        for (engine::Node* child : PublicPopWin::Publiclayer->getChildren())
            if (engine::Node* tips = find(child, "txt_tips"))
                if (auto* t = dynamic_cast<engine::ui::Text*>(tips); t && t->getString() == text)
                    ++n;
        return n;
    }

    // Whether a window of that class was opened: the window itself on the layer, or the
    // stand-in's line while it is not built.
    bool opened(const std::string& className, const std::string& csbName) const {
        if (PublicPopWin::Publiclayer && PublicPopWin::Publiclayer->getChildByName(csbName))
            return true;
        return countLog(className + ": window not available") > 0;
    }

    // The gift window of a type, by its layout style.
    bool giftOpened(int giftType) const {
        const Sys::GiftPop* pop = Sys::getInstance()->getGiftPopByGiftbagType(giftType);
        const int style = pop ? pop->style : giftType;
        return opened("popGift", "PopGiftType_" + std::to_string(style));
    }

    UserData* user() const { return UserData::getInstance(); }

    // Forgets the profile and its save file: the next use starts a new player.
    void freshProfile() {
        UserData::destroyInstance();
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(writable_.str()))
            std::filesystem::remove_all(entry.path(), ignored);
    }
};

}  // namespace armorytest
