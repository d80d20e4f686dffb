/*
 * Offers three ways out of a lost fight and remembers the first one pressed in action_. Declining
 * closes at once and shows the defeat window, without running the caller's callback. The two paid
 * choices go through grant(), which listens for the grant announcement and then asks for the
 * offer. complete() runs when the announcement arrives: it applies the effect of the stored
 * action, runs the callback and closes.
 */
#include "ui/PopRevive.h"

#include <cstdint>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "game/GameEvents.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"

namespace {

// The battle takes its pick-ups through "EAT_PROPS"; kind 2 brings the hero back in play.
constexpr int kRevivePickUp = 2;
// Shown as the source of the grants; changes nothing.
constexpr int kGrantSource = 3;

engine::EventHub* liveHub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

}  // namespace

PopRevive* PopRevive::create(std::function<void()> onDone) {
    return engine::makeAutoreleased<PopRevive>(std::move(onDone));
}

bool PopRevive::init(std::function<void()> onDone) {
    if (!BaseUI::init()) return false;
    onDone_ = std::move(onDone);
    JniUtil::stat(8, 3, 0, 0);
    JniUtil::stat(10, 3, 1, 0);
    heroId_ = UserData::getInstance()->getHeroId();
    // An id below 1 is replaced by 2, because the level-up choice passes this id on as the shop id
    // of the pack.
    if (heroId_ < 1) heroId_ = 2;
    SoundMgr::playBgMusic("resurrection-loop");
    initWidget("PopRevive", 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "close_btn_small", "btn_revive", "btn_levelUp"})
        wireButton(name, Wiring::Buy);
    return true;
}

PopRevive::~PopRevive() {
    dropGrantListener();
}

// Can be called repeatedly: the second call finds no listener and returns. Without a live hub
// there is nothing to unregister from, so just the reference is released.
void PopRevive::dropGrantListener() {
    if (!grantListener_) return;
    grantListener_->onEvent = nullptr;
    if (engine::EventHub* hub = liveHub(); hub && !grantListener_->isRemoved())
        hub->removeListener(grantListener_.get());
    grantListener_.reset();
}

void PopRevive::ClickBuyButtonResponse(engine::Node* button, int /*pressMillis*/) {
    // Only the first choice counts.
    if (!button || action_ != NONE || isClosed()) return;
    const std::string& name = button->getName();
    if (name == "btn_revive") {
        action_ = REVIVE;
        SoundMgr::playBgMusic("bgm_battle");
        grant(3, 1);
    } else if (name == "btn_levelUp") {
        action_ = LEVEL_UP;
        grant(4, heroId_);
    } else if (name == "close_btn" || name == "close_btn_small") {
        action_ = DECLINED;
        JniUtil::stat(11, 3, 1, 0);
        closePopWin(true);
        PublicPopWin::showFail();
    }
}

void PopRevive::grant(int shopType, int shopId) {
    // Listening starts before the request, so an announcement made inside OfferGrant() is caught
    // too.
    if (engine::EventHub* hub = liveHub()) {
        grantListener_.reset(engine::listen(*hub, OFFER_GRANTED, [this] {
            // The window may close inside complete(); keep it for the rest of the call.
            engine::RefPtr<PopRevive> keep(this);
            dropGrantListener();
            complete();
        }));
    }
    OfferGrant(shopType, shopId, 1, kGrantSource);
}

void PopRevive::complete() {
    UserData* user = UserData::getInstance();
    if (action_ == REVIVE) {
        events::raise(events::kEatProps, kRevivePickUp);
        user->addSkillCntByType(3, 1);
    } else if (action_ == LEVEL_UP) {
        user->recvAward(22, 0);
    }
    std::function<void()> done = std::move(onDone_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly; a later
    // complete() then has no callback to run.
    onDone_ = nullptr;
    if (done) done();
    closePopWin(true);
}
