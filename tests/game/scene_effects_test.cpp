// The battle's screen effects on its stage and background layers: shakes step by step, the
// skill-cast zoom and weather, stepped at fixed frame lengths.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/ResCSB.h"
#include "common/SysDef.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ColorLayer.h"
#include "game/GameTestSupport.h"
#include "game/ReelLayer.h"
#include "game/Scene.h"

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// Each string is a bracketed list with one entry per shake step, read in parallel: the first
// entries of dataV, dataH and dataA together make step one. "[10,10]", "[5,0]" and "[3,3]" thus
// mean a move of (5, 10) and then one of (0, 10), with a turn of 3 degrees in each.
Value shakeRow(int id, const std::string& v, const std::string& h, const std::string& a) {
    return Value(ValueMap{{"id", id}, {"dataV", v}, {"dataH", h}, {"dataA", a}});
}

// The r, g and b values come back as the colour of the tint layer, so each record uses different
// ones to show which weather is in force.
Value weatherRow(int id, int r, int g, int b, int a) {
    return Value(ValueMap{{"id", id}, {"r", r}, {"g", g}, {"b", b}, {"a", a}, {"time", 0.0}});
}

// Builds a small battle by hand: a stage holding a background with four named layers, plus a black
// layer beside that background. Shake and weather records come from tables made in memory, and
// weather layouts are written to the test's content folder. The tests call the battle's effect
// methods, advance time with run() or a FrameRunner, and read positions, opacity and children back
// from the nodes. Shakes act on the stage, while zoom and weather act on the background.
class SceneEffectsTest : public gametest::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        SysDef::resetToDefaults();
        // Four shapes of shake: 1 goes up and back, 2 combines both axes with a turn, 3 exists but
        // has no steps, and 4 is long enough to be interrupted midway.
        const ValueList shakes = {
            shakeRow(1, "[10,-10]", "[0,0]", "[0,0]"),
            shakeRow(2, "[10,10]", "[5,0]", "[3,3]"),
            shakeRow(3, "[]", "[]", "[]"),
            shakeRow(4, "[4,4,4,4,4,4]", "[0,0,0,0,0,0]", "[0,0,0,0,0,0]"),
        };
        const ValueList weathers = {weatherRow(1, 40, 40, 90, 2), weatherRow(2, 10, 20, 30, 2)};
        // The loader is asked for tables by file name. Any table but these two comes back empty,
        // so lookups elsewhere find no record.
        sys_ = Sys::load([shakes, weathers](const std::string& name) {
            if (name == "sys_shakes.xml") return shakes;
            if (name == "sys_weatherinfos.xml") return weathers;
            return ValueList{};
        });
        // The battle looks its records up through this instance, so it must be in place before any
        // effect starts.
        Sys::_instance = sys_;

        // Weather 2 has one layout and weather 1 has three numbered parts; that difference selects
        // the single or the three-part path. The second argument becomes the root node's name,
        // which the tests use to find the part in the background.
        writeLayout("scene/scene_weather_2.csb", "dust", false);
        writeLayout("scene/scene_weather_1_1.csb", "still", true);
        writeLayout("scene/scene_weather_1_2.csb", "falling", true);
        writeLayout("scene/scene_weather_1_3.csb", "drift", false);

        engine::Scene* root = engine::Scene::create();
        engine::Runtime::getInstance()->runWithScene(root);
        battle_ = game::Scene::create();
        root->addChild(battle_);
        stage_ = engine::Layer::create();
        battle_->addChild(stage_);
        bg_ = engine::Layer::create();
        stage_->addChild(bg_);
        blackLayer_ = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 0});
        stage_->addChild(blackLayer_);
        // The index serves as both z-order and name suffix, so ceng_4 sits at 4. The weather tests
        // expect the tint at that same order and the main weather node at 5, above all four.
        for (int i = 1; i <= 4; ++i)
            bg_->addChild(engine::Node::create(), i, "ceng_" + std::to_string(i));
        // The battle's own fields are pointed at the hand-built nodes, since the effects reach the
        // stage and background through them.
        battle_->stageLayer = stage_;
        battle_->bgLayer = bg_;
        // The battle starts with the black layer as its weather node although no weather is set.
        // Clearing must therefore go by the weather record, or it would take this layer away.
        battle_->weatherNode = blackLayer_;
        frames(1);
    }

    void TearDown() override {
        // The instance is reset only if it is still this fixture's, so another one installed
        // meanwhile is left in place. The reset comes before the release, so that the global never
        // points at a released object.
        if (Sys::_instance == sys_) Sys::_instance = nullptr;
        sys_->release();
        // One test changes shakeInterval, which is global, so the defaults are restored here as
        // well as in SetUp.
        SysDef::resetToDefaults();
        GameTest::TearDown();
    }

    // Writes a layout as JSON text under its .csb name. The root object is closed in the first
    // piece, the optional timeline follows as its sibling, and the outer brace is added on
    // writing.
    void writeLayout(const std::string& name, const std::string& rootName, bool animated) {
        std::filesystem::path path = std::filesystem::path(content_.str()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::string text = R"({"root": {"kind": "node", "id": 0, "name": ")" + rootName +
                           R"(", "size": [1800, 750]})";
        // The track fades node 0, the root, from 255 to 100 over 30 frames, which gives the part a
        // timeline that can be seen playing.
        if (animated)
            text += R"(, "timeline": {"duration": 30, "tracks": [{"node": 0, "property": "opacity",
                       "keys": [{"frame": 0, "value": 255}, {"frame": 30, "value": 100}]}]})";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before any layout is loaded.
        std::ofstream(path) << text << "}";
    }

    // Advances count frames of step seconds each: run(0.1, 10) is one second in ten frames.
    void run(double step, int count) {
        engine::FrameRunner runner(nullptr, step);
        runner.runFrames(count);
    }

    // Returns the table's own record, so the tests can compare pointers to see which weather the
    // battle holds.
    Sys::WeatherInfo* weatherRecord(int id) const { return sys_->getWeatherInfoById(id); }

    // Looks at direct children only and returns the first match, or null. With two nodes of one
    // name it can't tell them apart.
    engine::Node* childNamed(engine::Node* parent, const std::string& name) const {
        for (engine::Node* child : parent->getChildren())
            if (child->getName() == name) return child;
        return nullptr;
    }

    // Finds the first colour layer directly under the parent. The black layer is a child of the
    // stage, so a search of the background never returns it.
    engine::ColorLayer* tintOf(engine::Node* parent) const {
        for (engine::Node* child : parent->getChildren())
            if (auto* layer = dynamic_cast<engine::ColorLayer*>(child)) return layer;
        return nullptr;
    }

    Sys* sys_ = nullptr;
    game::Scene* battle_ = nullptr;
    engine::Layer* stage_ = nullptr;
    engine::Layer* bg_ = nullptr;
    engine::ColorLayer* blackLayer_ = nullptr;
};

// Frames of half a step show that the movement is gradual: 5 and 10 on the way up, then 5 and 0 on
// the way down.
TEST_F(SceneEffectsTest, ShakeMovesTheStageStepByStepAndPutsItBack) {
    battle_->shake(1);  // up 10, then down 10; 0.02 s a step
    EXPECT_EQ(battle_->shakeRec, sys_->getShakeById(1));
    // The first step begins inside the call, so the counter reads 1 before any frame has run.
    EXPECT_EQ(battle_->shakeStep, 1);
    const float heights[] = {5, 10, 5, 0};
    for (float y : heights) {
        run(0.01, 1);
        EXPECT_NEAR(stage_->getPositionY(), y, 1e-3);
        EXPECT_NEAR(stage_->getPositionX(), 0, 1e-3);
    }
    EXPECT_EQ(battle_->shakeRec, nullptr);
    EXPECT_EQ(battle_->shakeStep, 0);
    EXPECT_EQ(stage_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
}

TEST_F(SceneEffectsTest, ShakeStepsAddUpYetTheStageEndsWhereItStarted) {
    battle_->shake(2);  // moves (5, 10) then (0, 10), turning 3 degrees each step
    run(0.02, 1);
    EXPECT_NEAR(stage_->getPositionX(), 5, 1e-3);
    EXPECT_NEAR(stage_->getPositionY(), 10, 1e-3);
    EXPECT_NEAR(stage_->getRotation(), 3, 1e-3);
    EXPECT_EQ(battle_->shakeStep, 2);
    // Added up, the two steps would leave the stage at (5, 20), turned by 6 degrees. The end of
    // the shake puts position and rotation back to zero within this same frame.
    run(0.02, 1);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(stage_->getRotation(), 0);
    EXPECT_EQ(battle_->shakeRec, nullptr);
}

TEST_F(SceneEffectsTest, ShakeStepLengthComesFromTheTunable) {
    // Doubling the interval means that a frame of 0.02 s is again half a step, so the heights
    // match those of the default interval at 0.01 s.
    SysDef::shakeInterval = 0.04f;
    battle_->shake(1);
    const float heights[] = {5, 10, 5};
    for (float y : heights) {
        run(0.02, 1);
        EXPECT_NEAR(stage_->getPositionY(), y, 1e-3);
        EXPECT_NE(battle_->shakeRec, nullptr);
    }
    run(0.02, 1);
    EXPECT_NEAR(stage_->getPositionY(), 0, 1e-3);
    EXPECT_EQ(battle_->shakeRec, nullptr);
}

TEST_F(SceneEffectsTest, UnknownShakeLeavesTheRunningOneAlone) {
    battle_->shake(4);
    // Two steps of 4 give 8, and the third has already begun, hence the counter of 3 below.
    run(0.02, 2);
    EXPECT_NEAR(stage_->getPositionY(), 8, 1e-3);
    battle_->shake(99);
    EXPECT_EQ(battle_->shakeRec, sys_->getShakeById(4));
    EXPECT_EQ(battle_->shakeStep, 3);
    // The interrupted call must not cost the running shake any time: its third step ends on
    // schedule at 12.
    run(0.02, 1);
    EXPECT_NEAR(stage_->getPositionY(), 12, 1e-3);
}

TEST_F(SceneEffectsTest, ANewShakeReplacesTheRunningOne) {
    battle_->shake(4);
    run(0.02, 3);
    // The stage stands at 12 here. The new shake first puts it back to zero, so its first step
    // ends at 10 and not at 22.
    battle_->shake(1);
    EXPECT_EQ(battle_->shakeRec, sys_->getShakeById(1));
    EXPECT_EQ(battle_->shakeStep, 1);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
    run(0.02, 1);
    EXPECT_NEAR(stage_->getPositionY(), 10, 1e-3);
    run(0.02, 1);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(battle_->shakeRec, nullptr);
}

TEST_F(SceneEffectsTest, ShakeWithoutStepsStopsAtOnce) {
    battle_->shake(4);
    run(0.02, 2);
    // Record 3 exists, unlike the unknown id 99, so it does replace the running shake. With no
    // step to play it ends inside the call, leaving the stage at zero.
    battle_->shake(3);
    EXPECT_EQ(battle_->shakeRec, nullptr);
    EXPECT_EQ(battle_->shakeStep, 0);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(stage_->getNumberOfRunningActions(), 0u);
    // Shake 4 still had steps to go; these frames would show any that was left running.
    run(0.02, 5);
    EXPECT_EQ(stage_->getPosition(), engine::Vec2(0, 0));
}

TEST_F(SceneEffectsTest, SkillZoomPullsBackHoldsAndSnapsBack) {
    struct Case {
        float duration;
        double held;  // a time inside the hold (0: none)
        double back;  // a time after the snap back
    };
    // The pull-back takes 0.5 s whatever the duration. A duration of 2 leaves a hold until the
    // snap at 2 s, 0.51 leaves almost none, and 0.3 is shorter than the pull-back yet doesn't cut
    // it short.
    const Case cases[] = {{2.0f, 1.5, 2.05}, {0.51f, 0, 0.55}, {0.3f, 0, 0.55}};
    // The cases share one background, so each relies on the one before having restored scale and
    // positions.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.duration);
        engine::Node* near = bg_->getChildByName("ceng_1");
        engine::Node* mid = bg_->getChildByName("ceng_2");
        engine::Node* far = bg_->getChildByName("ceng_3");
        battle_->sceneScale(9.0f, c.duration);
        engine::FrameRunner runner(nullptr, 0.01);
        runner.runFor(0.25);
        // Halfway through the pull-back the scale is halfway from 1 to 0.85, and the near and far
        // layers have moved 25 of their 50 units in opposite directions.
        EXPECT_NEAR(bg_->getScale(), 0.925f, 1e-3);
        EXPECT_NEAR(near->getPositionY(), 25, 1e-2);
        EXPECT_NEAR(far->getPositionY(), -25, 1e-2);
        runner.runFor(0.25);
        if (c.held > 0) {
            // Half a second has already run, so only the difference is added: 1.5 - 0.5 = 1 s to
            // reach the hold, then 0.55 s more to pass the snap.
            runner.runFor(c.held - 0.5);
            EXPECT_NEAR(bg_->getScale(), 0.85f, 1e-4);
            EXPECT_NEAR(near->getPositionY(), 50, 1e-3);
            EXPECT_NEAR(far->getPositionY(), -50, 1e-3);
            runner.runFor(c.back - c.held);
        } else {
            runner.runFor(c.back - 0.5);
        }
        EXPECT_FLOAT_EQ(bg_->getScale(), 1.0f);
        EXPECT_NEAR(near->getPositionY(), 0, 1e-3);
        EXPECT_NEAR(far->getPositionY(), 0, 1e-3);
        EXPECT_FLOAT_EQ(mid->getPositionY(), 0);
        EXPECT_EQ(bg_->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(SceneEffectsTest, SingleWeatherTintsAndShowsItsLayoutOverThePrevious) {
    battle_->weatherChange(weatherRecord(2));
    EXPECT_EQ(battle_->weather, weatherRecord(2));
    engine::ColorLayer* tint = tintOf(bg_);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->getLocalZOrder(), 4);
    EXPECT_FLOAT_EQ(tint->getScale(), 2.0f);
    EXPECT_EQ(tint->getColor(), (engine::Color3B{10, 20, 30}));
    EXPECT_EQ(tint->getOpacity(), 0);
    engine::Node* dust = childNamed(bg_, "dust");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(battle_->weatherNode, dust);
    EXPECT_EQ(dust->getLocalZOrder(), 5);
    EXPECT_EQ(battle_->weatherNode->getParent(), bg_);
    run(0.1, 10);  // half of the 2 s fade-in
    EXPECT_NEAR(tint->getOpacity(), 127, 2);
    run(0.1, 10);
    EXPECT_EQ(tint->getOpacity(), 255);
    // The black layer the battle starts with stays where it was.
    EXPECT_EQ(blackLayer_->getParent(), stage_);

    // Showing the same record again still builds a new layout. The battle then points at the new
    // node, while the old one remains a child of the background.
    battle_->weatherChange(weatherRecord(2));
    engine::Node* second = battle_->weatherNode;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, dust);
    EXPECT_EQ(dust->getParent(), bg_);  // not removed by the new weather
    EXPECT_EQ(second->getParent(), bg_);

    // A null record is ignored: it neither clears the weather nor changes the node.
    battle_->weatherChange(nullptr);
    EXPECT_EQ(battle_->weather, weatherRecord(2));
    EXPECT_EQ(battle_->weatherNode, second);
}

TEST_F(SceneEffectsTest, ThreePartWeatherAnimatesScrollsAndClearsAllButItsTintAndStillPart) {
    battle_->weatherChange(weatherRecord(1));
    engine::Node* reel = bg_->getChildByName("reelWeather");
    ASSERT_NE(reel, nullptr);
    EXPECT_EQ(reel->getLocalZOrder(), 4);
    auto* weatherReel = dynamic_cast<ReelLayer*>(reel);
    ASSERT_NE(weatherReel, nullptr);
    EXPECT_FLOAT_EQ(weatherReel->getSpeed(), 500);
    const float width = engine::Runtime::getInstance()->getWinSize().width;
    // The first copy of the reel starts one window width to the right and scrolls left from there.
    EXPECT_FLOAT_EQ(weatherReel->getCopies()[0]->getPositionX(), width);
    EXPECT_EQ(weatherReel->getCopies()[0]->getName(), "drift");

    engine::Node* still = childNamed(bg_, "still");
    ASSERT_NE(still, nullptr);
    EXPECT_EQ(still->getLocalZOrder(), 4);
    engine::Node* falling = battle_->weatherNode;
    ASSERT_NE(falling, nullptr);
    EXPECT_EQ(falling->getName(), "falling");
    EXPECT_EQ(falling->getLocalZOrder(), 5);
    for (engine::Node* animated : {still, falling}) {
        // The object that plays a layout is reached through the user data of the layout's root
        // node.
        auto* csb = static_cast<ResCSB*>(animated->getUserData());
        ASSERT_NE(csb, nullptr);
        EXPECT_TRUE(csb->getAction()->isPlaying());
        EXPECT_TRUE(csb->getAction()->isLooping());
    }
    engine::ColorLayer* tint = tintOf(bg_);
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->getColor(), (engine::Color3B{40, 40, 90}));

    // 0.2 s at a speed of 500 moves the copy 100 units to the left.
    run(0.1, 2);
    EXPECT_NEAR(weatherReel->getCopies()[0]->getPositionX(), width - 100, 1e-2);

    // The record is dropped at once, but the nodes need time: the falling part is still there half
    // a second later and gone after 1.1 s.
    battle_->clearWeather();
    EXPECT_EQ(battle_->weather, nullptr);
    run(0.1, 5);
    EXPECT_LT(falling->getDisplayedOpacity(), 200);  // fading
    run(0.1, 6);
    EXPECT_EQ(bg_->getChildByName("reelWeather"), nullptr);
    EXPECT_EQ(childNamed(bg_, "falling"), nullptr);
    EXPECT_EQ(childNamed(bg_, "still"), still);
    EXPECT_EQ(tintOf(bg_), tint);
    // The tint has had 0.2 + 0.5 + 0.6 s so far; another 0.8 s brings it to 2.1 s, just past its
    // fade-in.
    run(0.1, 8);  // its own 2 s fade-in goes on to the end
    EXPECT_EQ(tint->getOpacity(), 255);
}

TEST_F(SceneEffectsTest, ClearingWithoutWeatherDoesNothing) {
    const std::size_t children = bg_->getChildrenCount();
    battle_->clearWeather();
    // 1.2 s is longer than the fade of a cleared weather, so a removal started by mistake would
    // have finished by now.
    run(0.1, 12);
    EXPECT_EQ(battle_->weatherNode, blackLayer_);
    EXPECT_EQ(blackLayer_->getParent(), stage_);
    EXPECT_EQ(bg_->getChildrenCount(), children);

    battle_->weatherChange(weatherRecord(2));
    battle_->clearWeather();
    run(0.1, 12);
    battle_->clearWeather();  // already cleared: the tint stays
    run(0.1, 12);
    EXPECT_NE(tintOf(bg_), nullptr);
    EXPECT_EQ(childNamed(bg_, "dust"), nullptr);
}

TEST_F(SceneEffectsTest, AWaveBringsTheFirstWeatherItsRowsNameThatExists) {
    // Builds one spawn row per weather id. The rows are autoreleased, so the returned vector owns
    // nothing.
    auto rows = [](std::initializer_list<int> weatherIds) {
        std::vector<Sys::MapSegSpawn*> out;
        for (int id : weatherIds) {
            auto* row = new Sys::MapSegSpawn();
            row->weatherId = id;
            row->autorelease();
            out.push_back(row);
        }
        return out;
    };
    battle_->startWaveWeather(rows({0, 7}));  // 7 names no record
    EXPECT_FALSE(battle_->weatherOn);
    EXPECT_EQ(battle_->weather, nullptr);
    EXPECT_EQ(tintOf(bg_), nullptr);

    // The ids 0 and 7 name no record and are skipped; 2 is the first that does, so the 1 after it
    // is never used.
    battle_->startWaveWeather(rows({0, 7, 2, 1}));
    EXPECT_TRUE(battle_->weatherOn);
    EXPECT_EQ(battle_->weather, weatherRecord(2));
    engine::Node* dust = childNamed(bg_, "dust");
    ASSERT_NE(dust, nullptr);

    // Once a wave has brought weather, a wave without keeps it.
    battle_->startWaveWeather(rows({0}));
    EXPECT_EQ(battle_->weather, weatherRecord(2));
    // The wait outlasts a fade, so finding the same node afterwards proves that the weather was
    // kept and not just slow to go.
    run(0.1, 12);
    EXPECT_EQ(childNamed(bg_, "dust"), dust);

    battle_->startWaveWeather(rows({1}));
    EXPECT_EQ(battle_->weather, weatherRecord(1));
    EXPECT_NE(bg_->getChildByName("reelWeather"), nullptr);
}

TEST_F(SceneEffectsTest, AWaveWithoutWeatherClearsOneNotBroughtByAWave) {
    // Weather set directly doesn't turn weatherOn on. That flag is what protects weather from a
    // wave without any, so here the wave clears it.
    battle_->weatherChange(weatherRecord(2));
    auto* row = new Sys::MapSegSpawn();
    row->autorelease();
    battle_->startWaveWeather({row});
    EXPECT_FALSE(battle_->weatherOn);
    EXPECT_EQ(battle_->weather, nullptr);
    run(0.1, 12);
    EXPECT_EQ(childNamed(bg_, "dust"), nullptr);
}

}  // namespace
