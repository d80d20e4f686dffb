#pragma once
// The hub on screen through the navigator, with the shipped content and data, a wall clock the
// test sets, and a fresh key-value store in the scratch writable folder.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/base/Time.h"
#include "engine/io/KeyValueStore.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/WindowFixture.h"
#include "ui/SceneLoader.h"
#include "views/MainView.h"

namespace hubtest {

class HubTest : public windowtest::WindowTest {
  protected:
    // 2026-01-01 00:00 UTC.
    static constexpr int64_t kStartSeconds = 1767225600;

    void SetUp() override {
        nowSeconds_ = kStartSeconds;
        engine::setWallClockForTesting([this] { return nowSeconds_ * 1000; });
        WindowTest::SetUp();
        engine::KeyValueStore::instance().reset();
        Sys::getInstance();
    }

    void TearDown() override {
        hub_ = nullptr;
        WindowTest::TearDown();
        engine::KeyValueStore::instance().reset();
        engine::setWallClockForTesting(nullptr);
    }

    // Shows the hub as the navigator does and lets its bottom bar rise.
    MainView* openHub() {
        SceneLoader::setScreenFactory([](SceneDef def, const engine::Value&) -> engine::Scene* {
            return def == MAIN ? MainView::createScene() : nullptr;
        });
        SceneLoader::loadScene(MAIN, engine::Value());
        frames(20);
        hub_ = nullptr;
        if (engine::Scene* scene = engine::Runtime::getInstance()->getRunningScene())
            for (engine::Node* child : scene->getChildren())
                if (auto* hub = dynamic_cast<MainView*>(child)) hub_ = hub;
        layer_ = hub_;
        return hub_;
    }

    engine::EventHub* events() const { return engine::Runtime::getInstance()->getEventHub(); }

    engine::Node* node(const char* name) const {
        return hub_ ? hub_->getNodeByName(name) : nullptr;
    }

    std::string textOf(const char* name) const { return textIn(node(name), "txt_time"); }

    static std::string textIn(engine::Node* parent, const char* name) {
        if (!parent) return "<none>";
        auto* text = dynamic_cast<engine::ui::Text*>(
            parent->getName() == name ? parent : BaseUI::seekNodeByName(parent, name));
        return text ? text->getString() : "<none>";
    }

    static bool touchable(engine::Node* node) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        return widget && widget->isTouchEnabled();
    }

    // Whether the node is shown together with every parent up to the hub.
    bool shownOnHub(const char* name) const {
        for (engine::Node* n = node(name); n; n = n->getParent()) {
            if (!n->isVisible()) return false;
            if (n == hub_) return true;
        }
        return false;
    }

    int64_t nowSeconds_ = kStartSeconds;
    MainView* hub_ = nullptr;
};

}  // namespace hubtest
