#include "autoplay/Pilot.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "autoplay/Roads.h"
#include "autoplay/Threats.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/platform/InputEvent.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/Hero.h"
#include "game/Model.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "loading/Autoplay.h"
#include "loading/Loading.h"
#include "player/UserData.h"
#include "ui/BaseUI.h"
#include "ui/PopFail.h"
#include "ui/PopLevelUp.h"
#include "ui/PopRevive.h"
#include "ui/PopWin.h"
#include "ui/PublicPopWin.h"

namespace autoplay {

namespace {

using Phase = engine::EventHub::TouchPhase;

constexpr int kTapId = 7;
constexpr int kFingerId = 8;
constexpr int kButtonId = 9;
constexpr int kRoadFingerId = 10;
// Where the steering finger goes down: left of the middle, away from every button.
const engine::Vec2 kFingerHome(400, 400);
// The pilot's finger takes the platform's way in, so a recorder hears it as it hears a player.
void deliverTouch(Phase phase, int id, engine::Vec2 at) {
    engine::deliverInputEvent(engine::InputEvent::touch(phase, id, at),
                              *engine::Runtime::getInstance());
}

std::function<void()>& replayHook() {
    static std::function<void()> hook;
    return hook;
}

// Searches depth first, because the Loading node may sit anywhere below the node passed in.
Loading* findLoading(engine::Node* node) {
    if (!node) return nullptr;
    if (auto* loading = dynamic_cast<Loading*>(node)) return loading;
    for (engine::Node* child : node->getChildren())
        if (Loading* found = findLoading(child)) return found;
    return nullptr;
}

}  // namespace

// Needs the notification node to be in place already, which SceneLoader::init takes care of;
// without it no pilot is made and the result is null.
Pilot* Pilot::start() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    engine::Node* above = runtime ? runtime->getNotificationNode() : nullptr;
    if (!above) return nullptr;
    Pilot* pilot = create();
    above->addChild(pilot);
    return pilot;
}

bool Pilot::init() {
    if (!Node::init()) return false;
    setName("autoplayPilot");
    roads_ = makeRoads();
    scheduleUpdate();
    return true;
}

void Pilot::setReplayHook(std::function<void()> hook) {
    replayHook() = std::move(hook);
}

void Pilot::update(float dt) {
    if (const std::function<void()>& hook = replayHook()) {
        // A campaign also chooses levels and buys between battles, which are no touches: the
        // pilot decides again as it did when recorded, its own touches only pretended, and the
        // recorded ones follow, as they followed its decisions then.
        if (Autoplay::isCampaign()) {
            replaying_ = true;
            decide(dt);
            replaying_ = false;
        }
        hook();
        return;
    }
    decide(dt);
}

void Pilot::decide(float dt) {
    game::Scene* battle = game::Scene::getInstance();
    if (battle != battleSeen_) {
        battleSeen_ = battle;
        revivesTaken_ = 0;
    }
    if (answerWindow(dt)) return;
    for (const std::unique_ptr<Road>& road : roads_)
        if (road->act(*this, dt)) return;
    if (!battle) {
        lift();
        tapTitle(dt);
        return;
    }
    // A story dialogue waits for taps: one every half second turns its pages.
    if (battle->dialogLayer && !battle->dialogLayer->getChildren().empty()) {
        lift();
        waited_ += dt;
        if (waited_ >= kPageDelay) {
            waited_ = 0;
            const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
            tap(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
        }
        return;
    }
    waited_ = 0;
    fly(battle);
}

bool Pilot::answerWindow(float dt) {
    BaseUI* win = nullptr;
    for (BaseUI* open : PublicPopWin::openWins)
        if (!open->isClosed()) win = open;
    if (!win || !(dynamic_cast<PopRevive*>(win) || dynamic_cast<PopFail*>(win) ||
                  dynamic_cast<PopLevelUp*>(win) || dynamic_cast<PopWin*>(win))) {
        window_ = nullptr;
        windowShown_ = 0;
        return false;
    }
    lift();
    if (win != window_) {
        window_ = win;
        windowShown_ = 0;
    }
    windowShown_ += dt;
    // A window is answered once it has been shown a while; a tap that missed is tried again.
    if (windowShown_ < (dynamic_cast<PopWin*>(win) ? kVictoryDelay : kWindowDelay)) return true;
    windowShown_ = 0;
    game::Session* session = game::Session::getInstance();
    const std::string battleName = "battle " + std::to_string(session ? session->mapId : 0);
    if (auto* offer = dynamic_cast<PopRevive*>(win)) {
        // Waiting for the chosen offer's grant.
        if (offer->getAction() != PopRevive::NONE) return true;
        // A campaign's thrifty player never takes the revive offer.
        if (revivesTaken_ < 1 && !Autoplay::isCampaign()) {
            tapNode(win, "btn_revive");
            if (offer->getAction() == PopRevive::REVIVE) {
                ++revivesTaken_;
                engine::log("autoplay: revive taken");
            }
        } else {
            tapNode(win, "close_btn");
            if (offer->getAction() == PopRevive::DECLINED) engine::log("autoplay: revive declined");
        }
    } else if (dynamic_cast<PopFail*>(win)) {
        // Anywhere off its buttons leaves for the hub; the road ends at the screen it opens.
        // A campaign plays on after a defeat.
        if (!Autoplay::isCampaign())
            Autoplay::endAtNextScreen(("the defeat window of " + battleName).c_str());
        const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
        for (const engine::Vec2 spot : {engine::Vec2(20, 20), engine::Vec2(size.width - 20, 20),
                                        engine::Vec2(20, size.height - 20)}) {
            if (onNode(win, "btn_levelUp", spot) || onNode(win, "btn_strength", spot)) continue;
            tap(spot);
            break;
        }
    } else if (dynamic_cast<PopLevelUp*>(win)) {
        tapNode(win, "btn_define");
    } else {
        // The victory window's confirm leaves the battle; the road goes on from the next screen.
        tapNode(win, "btn_define");
    }
    return true;
}

void Pilot::send(engine::EventHub::TouchPhase phase, int id, engine::Vec2 at) {
    // A replay feeds the recorded touches instead.
    if (!replaying_) deliverTouch(phase, id, at);
}

void Pilot::tap(engine::Vec2 at) {
    send(Phase::Began, kTapId, at);
    send(Phase::Ended, kTapId, at);
}

bool Pilot::tapCentre(engine::Node* node) {
    if (!node || !node->isVisible()) return false;
    const engine::Size s = node->getContentSize();
    tap(node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f)));
    return true;
}

bool Pilot::tapNode(BaseUI* win, const char* name) {
    return tapCentre(win->getNodeByName(name));
}

void Pilot::touch(engine::EventHub::TouchPhase phase, engine::Vec2 at) {
    send(phase, kRoadFingerId, at);
}

bool Pilot::onNode(BaseUI* win, const char* name, engine::Vec2 at) {
    engine::Node* node = win->getNodeByName(name);
    if (!node) return false;
    const engine::Size s = node->getContentSize();
    // Two opposite corners are converted and then sorted by min and max, so a mirrored node still
    // gives a proper box.
    const engine::Vec2 low = node->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Vec2 high = node->convertToWorldSpace(engine::Vec2(s.width, s.height));
    return at.x >= std::min(low.x, high.x) && at.x <= std::max(low.x, high.x) &&
           at.y >= std::min(low.y, high.y) && at.y <= std::max(low.y, high.y);
}

void Pilot::tapTitle(float dt) {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    Loading* loading = findLoading(runtime->getRunningScene());
    if (!loading || !loading->isWaitingForTap()) {
        waited_ = 0;
        return;
    }
    waited_ += dt;
    if (waited_ < kTapDelay) return;
    waited_ = 0;
    const engine::Size size = runtime->getVisibleSize();
    tap(engine::Vec2(size.width * 0.5f, size.height * 0.5f));
}

void Pilot::lift() {
    if (fingerDown_) send(Phase::Ended, kFingerId, finger_);
    fingerDown_ = false;
    if (pendingButton_) send(Phase::Ended, kButtonId, buttonSpot_);
    pendingButton_ = 0;
}

void Pilot::fly(game::Scene* battle) {
    game::Hero* hero = battle->hero;
    // Only a running fight is steered: the HUD is up and nothing holds the battle.
    if (!hero || !battle->hud || !battle->uiLayer->isVisible() || battle->finishState >= 1 ||
        battle->pauseCount >= 1 || hero->hp < 1) {
        lift();
        return;
    }
    if (pendingButton_) {
        send(Phase::Ended, kButtonId, buttonSpot_);
        pendingButton_ = 0;
        return;
    }
    useSkills(battle);
    if (pendingButton_) return;

    const engine::Vec2 want = chooseSpot(battle);
    engine::Vec2 delta = want - hero->getPosition();
    const float length = delta.length();
    if (length > kDragStep) delta = delta * (kDragStep / length);
    if (length < 1.0f) return;
    if (!fingerDown_) {
        finger_ = kFingerHome;
        send(Phase::Began, kFingerId, finger_);
        fingerDown_ = true;
        return;
    }
    const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
    engine::Vec2 next = finger_ + delta;
    // A finger about to leave the middle of the screen is lifted and put down again.
    if (next.x < 250 || next.x > size.width * 0.6f || next.y < 150 || next.y > size.height - 150) {
        lift();
        return;
    }
    finger_ = next;
    send(Phase::Moved, kFingerId, finger_);
}

engine::Vec2 Pilot::chooseSpot(game::Scene* battle) {
    game::Hero* hero = battle->hero;
    const engine::Size size = engine::Runtime::getInstance()->getVisibleSize();
    const Threats threats = Threats::read(*battle, beamAngles_);
    const engine::Vec2 half(0.5f * static_cast<float>(hero->getHitBodyWidth()),
                            0.5f * static_cast<float>(hero->getHitBodyHeight()));
    std::vector<engine::Vec2> targets;
    for (game::Model* m : battle->monsters) {
        const engine::Vec2 p = m->getPosition();
        if (m->hp <= 0 || p.x < 0 || p.x > size.width || p.y < 0 || p.y > size.height) continue;
        targets.push_back(p);
    }
    return threats.bestSpot(targets, hero->getPosition(), half, size);
}

void Pilot::useSkills(game::Scene* battle) {
    if (cooldownFrames_ > 0) {
        --cooldownFrames_;
        return;
    }
    if (battle->monsters.empty() || battle->hero->curSkill) return;
    UserData* user = UserData::getInstance();
    for (const auto& [skillId, button] : battle->skillButtons) {
        if (!button || !button->isTouchEnabled() || !button->isVisible()) continue;
        if (!battle->isFreeSkillLevel() && user->getSkillCntByType(skillId % 10) < 1) continue;
        const engine::Size s = button->getContentSize();
        buttonSpot_ = button->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
        if (fingerDown_) lift();
        send(Phase::Began, kButtonId, buttonSpot_);
        pendingButton_ = skillId;
        // Half a second between two presses.
        cooldownFrames_ = 30;
        return;
    }
}

}  // namespace autoplay
