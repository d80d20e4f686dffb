#pragma once
// The shipped content and data with a profile in a scratch folder, the navigator showing plain
// screens named after their SceneDef, a pop-up layer on the current screen, and touches and
// keys injected through the event hub. Frames are 1/60 s.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"
#include "game/GameTestSupport.h"
#include "game/Session.h"
#include "player/UserData.h"
#include "support/SingletonSwap.h"
#include "ui/BaseUI.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace windowtest {

class WindowTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        engine::Files& files = engine::Files::instance();
        files.setResourceRoot(std::string(BW_CONTENT_DIR) + "/");
        files.addSearchPath("blazewingUI");
        UserData::destroyInstance();
        SceneLoader::setScreenFactory([](SceneDef def, const engine::Value&) {
            engine::Scene* scene = engine::Scene::create();
            scene->setName("SceneDef " + std::to_string(def));
            return scene;
        });
        engine::Runtime::getInstance()->runWithScene(SceneLoader::createScene());
        frames(2);
        openScreen();
        hub()->addCustomListener("POPWIN_CLOSE", [this](engine::CustomEvent&) { ++closes_; });
        hub()->addCustomListener("POPWIN_OPEN", [this](engine::CustomEvent&) { ++opens_; });
    }

    void TearDown() override {
        SceneLoader::setScreenFactory(nullptr);
        session_ = nullptr;
        GameTest::TearDown();
        UserData::destroyInstance();
        engine::ReleasePool::instance().drain();
        bwtest::installSingleton<Sys>(nullptr);
    }

    // A pop-up layer on the screen now shown, as a screen's createScene sets it.
    void openScreen() {
        engine::Scene* screen = engine::Runtime::getInstance()->getRunningScene();
        layer_ = engine::Layer::create();
        screen->addChild(layer_);
        PublicPopWin::Publiclayer = layer_;
    }

    // A running battle session on `mapId` with a result (won levels).
    game::Session::Result& startSession(int mapId) {
        session_ = game::Session::create(mapId, 0);
        layer_->addChild(session_.get());
        session_->result = std::make_unique<game::Session::Result>();
        session_->result->mapId = mapId;
        return *session_->result;
    }

    engine::EventHub* hub() const { return engine::Runtime::getInstance()->getEventHub(); }

    // The open window of that layout name on the pop-up layer, or null.
    BaseUI* shown(const std::string& name) const {
        return dynamic_cast<BaseUI*>(layer_ ? layer_->getChildByName(name) : nullptr);
    }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Size& s = node->getContentSize();
        return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }

    void touch(engine::Vec2 at, int id = 1) {
        hub()->dispatchTouch(engine::EventHub::TouchPhase::Began, id, at);
        hub()->dispatchTouch(engine::EventHub::TouchPhase::Ended, id, at);
    }

    // Taps the named node of a window once its opening animation is over.
    void tap(BaseUI* win, const char* name) {
        ASSERT_NE(win, nullptr);
        engine::Node* node = win->getNodeByName(name);
        ASSERT_NE(node, nullptr) << name;
        touch(centreOf(node));
    }

    // Long enough for the mask's listener and the opening animation.
    void settle() { frames(15); }

    SceneDef currentDef() const { return SceneLoader::_instance->getCurDef(); }

    engine::Layer* layer_ = nullptr;
    engine::RefPtr<game::Session> session_;
    int closes_ = 0;
    int opens_ = 0;
};

}  // namespace windowtest
