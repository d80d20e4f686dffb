/*
 * Composes the showcase from separate groups, each built by a function that hangs its nodes on the
 * scene and starts their actions and scheduled callbacks. Sprites, labels and emitters that cannot
 * be created are left out, so the rest of the picture still appears. The z orders set the layering
 * across groups: background strips at -9 to -6, ships, shots and the explosion at 4 to 8, cards,
 * buttons and the layout at 30, and text from 40 up. Once built, the scene runs by itself from its
 * actions and callbacks.
 */
#include "host/EngineDemo.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/Button.h"

// The showcase is a battle-like picture made only of engine features and the generated
// content: parallax sprites, an orbiting (rotating) companion, shots, an explosion drawn from
// frames, particle trails, TrueType and bitmap-font labels, buttons, a timeline-animated
// layout and a sprite drawn through the grey shader program.

namespace {

using engine::Node;
using engine::Sprite;
using engine::Vec2;

constexpr float kHeight = 750;
constexpr float kLayerWidth = 1800;  // the scrolling period of the background layers

// Returns null, with nothing added to the parent, when the sprite cannot be created; callers that
// go on to use the result must check it. The position is in the parent's own coordinates.
Sprite* sprite(Node* parent, const std::string& file, float x, float y, int z = 0) {
    Sprite* s = Sprite::create(file);
    if (!s) return nullptr;
    s->setPosition(x, y);
    parent->addChild(s, z);
    return s;
}

engine::Label* caption(Node* parent, const std::string& text, float x, float y) {
    engine::Label* label = engine::Label::createWithBMFont("blazewingUI/font/wryhcu.fnt", text);
    if (!label) return nullptr;
    label->setScale(0.75f);
    label->setPosition(x, y);
    parent->addChild(label, 50);
    return label;
}

// The second move undoes the first, so the node does not drift however long it runs. One full
// cycle takes twice the given seconds.
engine::FiniteTimeAction* bob(float height, float seconds) {
    return engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(seconds, Vec2(0, height)), engine::MoveBy::create(seconds, Vec2(0, -height))));
}

// Four layers of one background set, each two copies wide, scrolled at their own speeds.
void addParallax(Node* scene) {
    // Units per second, from the rearmost layer to the front one; the slower rear layers give the
    // impression of depth.
    const std::array<float, 4> speeds = {20, 60, 140, 260};
    for (int layer = 1; layer <= 4; ++layer) {
        Node* strip = Node::create();
        scene->addChild(strip, layer - 10);
        std::string file = "scene/scene1_" + std::to_string(layer) + ".png";
        // Centres at 900 and 2700 put the copies one period apart, so the second follows where the
        // first scrolls out.
        for (int copy = 0; copy < 2; ++copy) sprite(strip, file, kLayerWidth * (copy + 0.5f), kHeight / 2);
        float speed = speeds[std::size_t(layer - 1)];
        strip->schedule(
            [strip, speed](float dt) {
                float x = strip->getPosition().x - speed * dt;
                // Adding a period instead of setting 0 keeps the overshoot: -1803 becomes -3, and
                // the scroll does not jerk. One correction is enough while a step moves less than
                // 1800.
                if (x <= -kLayerWidth) x += kLayerWidth;
                strip->setPositionX(x);
            },
            "scroll");
    }
}

void addHero(Node* scene) {
    Sprite* hero = sprite(scene, "res/model_hero_5.png", 300, 400, 5);
    if (!hero) return;
    hero->runAction(bob(36, 1.2f));
    if (auto* trail = engine::ParticleEmitter::create("demo/engine_trail.plist")) {
        trail->setPosition(26, 55);  // the nozzle, in the ship's own units
        // As a child of the ship, the trail bobs along with it.
        hero->addChild(trail, -1);
    }
    // The companion drone circles the ship: a rotating pivot carries it round.
    Node* pivot = Node::create();
    pivot->setPosition(90, 55);
    hero->addChild(pivot, 1);
    pivot->runAction(engine::RepeatForever::create(engine::RotateBy::create(2.5f, 360)));
    // The drone sits 120 units from the pivot, which becomes the radius of its circle; one turn
    // takes 2.5 seconds.
    sprite(pivot, "res/model_shenqi/model_shenqi_52.png", 0, 120);
    // Shots from the nose cannons.
    hero->schedule(
        [scene, hero](float) {
            // Read at each firing, since the ship bobs. The shots are added to the scene and not
            // to the ship, so they fly straight after leaving it.
            Vec2 p = hero->getPosition();
            for (float dy : {12.f, -8.f}) {
                Sprite* shot = sprite(scene, "res/bullet/bullet_hero.png", p.x + 90, p.y + dy, 6);
                if (!shot) continue;
                // A shot starting at x 390 ends at 1690, past the right edge of the 1334 wide
                // design. RemoveSelf then takes it out; with two shots every 0.15 s and 0.9 s of
                // flight, about 12 exist at a time.
                shot->runAction(engine::Sequence::create(engine::MoveBy::create(0.9f, Vec2(1300, 0)),
                                                         engine::RemoveSelf::create()));
            }
        },
        0.15f, "fire");
}

void addEnemies(Node* scene) {
    struct Placed {
        int model;
        float x, y, scale;
    };
    const Placed enemies[] = {{11, 830, 590, 1.0f}, {12, 900, 450, 1.0f}, {17, 820, 330, 1.0f}, {15, 1160, 500, 0.8f}};
    int n = 0;
    for (const Placed& e : enemies) {
        Sprite* ship = sprite(scene, "res/model_monster_" + std::to_string(e.model) + ".png", e.x, e.y, 4);
        if (!ship) continue;
        ship->setScale(e.scale);
        // The counter grows only for ships that were created. The half cycles last 1.0, 1.25, 1.5
        // and 1.75 s, so the ships do not move in step.
        ship->runAction(bob(e.model == 15 ? 20.f : 26.f, 1.0f + 0.25f * n++));
    }
    scene->schedule(
        [scene](float) {
            // Fixed points that do not follow the bobbing ships. The callback belongs to the
            // scene, so it fires even if a ship is absent.
            const Vec2 guns[] = {{780, 560}, {850, 440}, {780, 330}, {990, 470}, {990, 530}};
            for (const Vec2& g : guns) {
                // The x position selects the picture: the two guns at 990 fire the boss bullet,
                // the other three the mob bullet.
                Sprite* orb = sprite(scene, g.x > 900 ? "res/bullet/bullet_boss.png" : "res/bullet/bullet_mob.png", g.x,
                                     g.y, 6);
                if (!orb) continue;
                orb->runAction(engine::Sequence::create(engine::MoveBy::create(2.2f, Vec2(-900, -40)),
                                                        engine::RemoveSelf::create()));
            }
        },
        0.45f, "enemyFire");
}

// An explosion played from its frames (16 a second, one blast every half second), with a
// stream of sparks.
void addExplosion(Node* scene) {
    Sprite* boom = sprite(scene, "res/effect/baoza_01_3.png", 980, 620, 7);
    if (!boom) return;
    // The counter must outlive this function, and the lambda is not mutable, so it changes the
    // value through a shared pointer.
    auto tick = std::make_shared<int>(0);
    boom->schedule(
        [boom, tick](float) {
            // The first call gives (1 + 2) % 8 = 3, which loads picture 4. The order is then 5, 6,
            // 7, 8, 1, 2, 3 and round again, eight pictures in half a second.
            int frame = (++*tick + 2) % 8;  // starts on a full fireball
            boom->setTexture("res/effect/baoza_01_" + std::to_string(frame + 1) + ".png");
        },
        1.0f / 16, "frames");
    if (auto* sparks = engine::ParticleEmitter::create("demo/sparks.plist")) {
        sparks->setPosition(980, 620);
        scene->addChild(sparks, 8);
    }
}

void addLabels(Node* scene) {
    if (auto* title = engine::Label::createWithTTF("Blazewing engine showcase", "fonts/DejaVuSans-Bold.ttf", 44)) {
        title->setTextColor(engine::Color4B{255, 245, 210, 255});
        title->enableOutline(engine::Color4B{90, 30, 0, 255}, 3);
        title->enableShadow(engine::Color4B{0, 0, 0, 160}, Vec2(3, -3));
        title->setAnchorPoint(Vec2(0, 0.5f));
        title->setPosition(30, 705);
        scene->addChild(title, 40);
    }
    caption(scene, "TrueType label", 130, 668);
    sprite(scene, "blazewingUI/Common/gold.png", 1010, 705, 40);
    if (auto* score = engine::Label::createWithBMFont("blazewingUI/font/goldnum.fnt", "0")) {
        // Anchored at its left edge, the number grows to the right and stays clear of the coin
        // when it gains a digit.
        score->setAnchorPoint(Vec2(0, 0.5f));
        score->setPosition(1050, 705);
        scene->addChild(score, 40);
        auto value = std::make_shared<int>(12000);
        score->schedule(
            [score, value](float) {
                *value += 37;
                // The first call replaces the initial "0" with 12037.
                score->setString(std::to_string(*value));
            },
            "count");
    }
    caption(scene, "bitmap fonts", 1150, 668);
}

void addWidgets(Node* scene) {
    struct Look {
        const char* normal;
        const char* title;
        float x;
    };
    for (const Look& look : {Look{"blazewingUI/Common/btn_orange.png", "Fight!", 580},
                             Look{"blazewingUI/Common/btn_blue.png", "Hangar", 772}}) {
        engine::ui::Button* button = engine::ui::Button::create(look.normal);
        if (!button) continue;
        button->setTitleFontName("fonts/DejaVuSans-Bold.ttf");
        button->setTitleFontSize(30);
        button->setTitleText(look.title);
        button->setScale(0.9f);
        button->setPosition(look.x, 110);
        scene->addChild(button, 30);
    }
    // Centred between the buttons: 676 is the middle of 580 and 772.
    caption(scene, "buttons", 676, 50);
}

// Two hero cards: one drawn normally, one locked and greyed by the shader program.
void addGreyCard(Node* scene) {
    sprite(scene, "ui/hero/hero_1.png", 130, 130, 30);
    Sprite* locked = sprite(scene, "ui/hero/hero_4.png", 360, 130, 30);
    if (locked) {
        if (auto* grey = engine::ShaderProgram::createWithFiles("shader.vsh", "gray.fsh")) {
            // In OpenGL, attribute locations bound by name take effect at the next link, so the
            // three bindings come before link().
            grey->bindAttribLocation(engine::ShaderProgram::kAttributePosition, 0);
            grey->bindAttribLocation(engine::ShaderProgram::kAttributeColor, 1);
            grey->bindAttribLocation(engine::ShaderProgram::kAttributeTexCoord, 2);
            grey->link();
            locked->setShaderProgram(grey);
        }
        // Placed in the card's coordinates. It is added outside the shader check, so the card
        // shows its lock even when the grey program cannot be created.
        sprite(locked, "blazewingUI/MainView/lockPic.png", 80 + 105, 43 + 72);
    }
    caption(scene, "sprite   /   grey shader", 245, 40);
}

void addLayout(Node* scene) {
    // Stays null if the loader supplies no timeline; the panel is then shown without animation.
    engine::Timeline* timeline = nullptr;
    Node* panel = engine::LayoutLoader::createNodeWithTimeline("demo/demo.csb", &timeline);
    if (!panel) return;
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(1108, 180);
    scene->addChild(panel, 30);
    if (timeline) {
        // Set before "open" starts. That animation plays once, and its last frame hands over to
        // the looping "idle".
        timeline->setLastFrameCallback([timeline] {
            timeline->clearLastFrameCallback();
            timeline->play("idle", true);
        });
        timeline->play("open", false);
    }
    caption(scene, "timeline layout", 1108, 18);
}

}  // namespace

engine::Scene* createEngineDemoScene() {
    engine::Scene* scene = engine::Scene::create();
    addParallax(scene);
    addHero(scene);
    addEnemies(scene);
    addExplosion(scene);
    addLabels(scene);
    addWidgets(scene);
    addGreyCard(scene);
    addLayout(scene);
    // Names the sparks that addExplosion() places 100 units higher at the same x.
    caption(scene, "particles", 980, 520);
    return scene;
}
