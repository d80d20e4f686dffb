// The built battle-actor content as the battle shows it: every body draws its ship and has the
// ranges the actors play, a hero's death fades it out and its rise-up brings it back, the
// explosions remove their monster at "disappear" before they end, the halos loop around the
// largest ship that wears them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Caches.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "support/FrameImage.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::Node;
using engine::Sprite;
using engine::Timeline;

std::string num(int n) {
    return std::to_string(n);
}

class ActorContentTest : public bwtest::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::Files::instance().clearSearchPaths();
        engine::Files::instance().setResourceRoot(BW_CONTENT_DIR);
        engine::LayoutCache::instance().clear();
    }
    void TearDown() override {
        RuntimeFixture::TearDown();
        engine::LayoutCache::instance().clear();
        engine::purgeUnusedCaches();
        engine::Files::instance().setResourceRoot("");
    }

    // An instance in the scene with its timeline on it.
    Node* instance(const std::string& path, Timeline** timeline) {
        Node* node = engine::LayoutLoader::createNodeWithTimeline(path, timeline);
        if (node) scene()->addChild(node);
        return node;
    }

    // The first sprite directly below the root: the one hits flash.
    static Sprite* bodySprite(Node* root) {
        for (Node* child : root->getChildren())
            if (auto* s = dynamic_cast<Sprite*>(child)) return s;
        return nullptr;
    }

    // Frames until the play ends (its last-frame callback); 0 when it does not within `limit`.
    int playToEnd(Timeline* timeline, int limit = 600) {
        bool ended = false;
        timeline->setLastFrameCallback([&ended] { ended = true; });
        for (int i = 1; i <= limit; ++i) {
            frames().step();
            if (ended) return i;
        }
        return 0;
    }
};

struct Body {
    std::string file;
    std::vector<std::string> ranges;  // every range the sample data plays on it
};

std::vector<Body> bodies() {
    const std::vector<std::string> hero = {"fly",          "run",    "dead",   "riseup",
                                           "attack",       "skill1", "skill2", "skill3",
                                           "skill3_start", "skill4", "skill5"};
    const std::vector<std::string> monster = {"run",  "attack", "skill", "explode",
                                              "dash", "vanish", "laser"};
    const std::vector<std::string> artifact = {"fly", "run", "attack", "skill"};
    std::vector<Body> v;
    for (int h = 1; h <= 5; ++h) v.push_back({"res/model_hero_" + num(h) + ".csb", hero});
    for (int m = 11; m <= 22; ++m) v.push_back({"res/model_monster_" + num(m) + ".csb", monster});
    for (int a = 51; a <= 55; ++a)
        v.push_back({"res/model_shenqi/model_shenqi_" + num(a) + ".csb", artifact});
    return v;
}

TEST_F(ActorContentTest, EveryBodyDrawsItsShipAndHasItsRangesWithRealLengths) {
    auto renderer = engine::SdlRenderer::createOffscreen(480, 360);
    ASSERT_NE(renderer, nullptr);
    for (const Body& body : bodies()) {
        SCOPED_TRACE(body.file);
        Timeline* timeline = nullptr;
        Node* root = instance(body.file, &timeline);
        ASSERT_NE(root, nullptr);
        ASSERT_NE(timeline, nullptr);
        Sprite* sprite = bodySprite(root);
        ASSERT_NE(sprite, nullptr);
        EXPECT_NE(sprite->getTexture(), nullptr);
        for (const std::string& range : body.ranges) {
            EXPECT_TRUE(timeline->hasAnimationInfo(range)) << range;
            // Long enough to be seen, short enough not to hold up an action.
            EXPECT_GE(timeline->getDuration(range), 0.25f) << range;
            EXPECT_LE(timeline->getDuration(range), 1.0f) << range;
        }
        timeline->play("run", true);
        frames().step();
        root->setPosition(240, 180);
        renderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        root->visit(*renderer, engine::Affine::identity(), false);
        renderer->endFrame();
        bwtest::FrameImage frame = bwtest::FrameImage::capture(*renderer);
        const engine::Rect drawn =
            frame.bounds([](const engine::Color4B& c) { return c.r + c.g + c.b > 60; });
        // The ship is drawn round the actor's position and covers a good part of its picture.
        const engine::Size picture = sprite->getContentSize();
        EXPECT_GT(drawn.size.width, picture.width * 0.6f);
        EXPECT_GT(drawn.size.height, picture.height * 0.4f);
        EXPECT_NEAR(drawn.getMidX(), 240, picture.width * 0.2f);
        EXPECT_NEAR(drawn.getMidY(), 180, picture.height * 0.25f);
        root->removeFromParent();
    }
}

TEST_F(ActorContentTest, AHeroFadesOutWhenItDiesAndBackInWhenItRisesUp) {
    Timeline* timeline = nullptr;
    Node* root = instance("res/model_hero_3.csb", &timeline);
    ASSERT_NE(root, nullptr);
    Sprite* sprite = bodySprite(root);
    ASSERT_NE(sprite, nullptr);
    timeline->play("run", true);
    frames().step();
    EXPECT_EQ(sprite->getOpacity(), 255);

    timeline->play("dead", false);
    ASSERT_GT(playToEnd(timeline), 0);
    EXPECT_EQ(sprite->getOpacity(), 0);

    timeline->play("riseup", false);
    frames().step();
    EXPECT_LT(sprite->getOpacity(), 60);
    ASSERT_GT(playToEnd(timeline), 0);
    EXPECT_EQ(sprite->getOpacity(), 255);

    // Dying and then flying on shows the whole ship at once.
    timeline->play("dead", false);
    ASSERT_GT(playToEnd(timeline), 0);
    timeline->play("fly", true);
    frames().step();
    EXPECT_EQ(sprite->getOpacity(), 255);
}

TEST_F(ActorContentTest, ExplosionsFireDisappearOnceBeforeTheirLastFrame) {
    for (const char* file : {"res/baoza_01.csb", "res/baoza_02.csb"}) {
        SCOPED_TRACE(file);
        Timeline* timeline = nullptr;
        Node* root = instance(file, &timeline);
        ASSERT_NE(root, nullptr);
        Sprite* sprite = bodySprite(root);
        ASSERT_NE(sprite, nullptr);
        std::vector<int> disappearAt;
        int frame = 0;
        timeline->setFrameEventCallback([&](const engine::TimelineEvent& e) {
            if (e.name == "disappear") disappearAt.push_back(frame);
        });
        timeline->play(false);
        const engine::Texture* first = sprite->getTexture();
        bool ended = false;
        timeline->setLastFrameCallback([&ended] { ended = true; });
        for (frame = 1; frame <= 600 && !ended; ++frame) frames().step();
        const int endFrame = frame - 1;
        ASSERT_TRUE(ended);
        ASSERT_EQ(disappearAt.size(), 1u);
        // The monster goes while the blast still covers it, not at the very start or end.
        EXPECT_GT(disappearAt[0], 3);
        EXPECT_LT(disappearAt[0], endFrame - 3);
        EXPECT_NE(sprite->getTexture(), first);  // the flip-book moved on
        root->removeFromParent();
    }
}

TEST_F(ActorContentTest, HalosLoopAdditivelyAroundTheLargestShipThatWearsThem) {
    struct Case {
        const char* halo;
        std::vector<int> models;  // the elites' or the bosses' bodies
    };
    const Case cases[] = {{"res/model_monster_boss_jy.csb", {13, 22}},
                          {"res/model_monster_boss_boss.csb", {15, 16}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.halo);
        Timeline* timeline = nullptr;
        Node* halo = instance(c.halo, &timeline);
        ASSERT_NE(halo, nullptr);
        Sprite* sprite = bodySprite(halo);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getBlendMode(), engine::BlendMode::Additive);
        for (int model : c.models) {
            Node* body =
                engine::LayoutLoader::createNode("res/model_monster_" + num(model) + ".csb");
            ASSERT_NE(body, nullptr);
            EXPECT_GE(sprite->getContentSize().width, bodySprite(body)->getContentSize().width)
                << model;
        }
        ASSERT_TRUE(timeline->hasAnimationInfo("loop"));
        timeline->play("loop", true);
        const int loopFrames = int(timeline->getDuration("loop") * 60 + 0.5f);
        ASSERT_GT(loopFrames, 0);
        for (int i = 0; i < 2 * loopFrames + 5; ++i) frames().step();
        EXPECT_TRUE(timeline->isPlaying());
        halo->removeFromParent();
    }
}

}  // namespace
