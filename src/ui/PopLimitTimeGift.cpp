/*
 * Offers one artifact at a reduced gem price beside a ticking clock. init caches the layout nodes,
 * loads the artifact named by the stored setting, and starts a one-second timer that counts
 * secondsLeft_ down. Buying checks the record, then ownership, then the gems, and only after that
 * adds the artifact, asks for a save, raises the flash sale refresh and closes the window.
 */
#include "ui/PopLimitTimeGift.h"

#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/io/KeyValueStore.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "player/UserData.h"
#include "ui/GiftWinParts.h"
#include "ui/PopWinEvents.h"
#include "ui/PublicPopWin.h"

PopLimitTimeGift* PopLimitTimeGift::create(int secondsLeft) {
    return engine::makeAutoreleased<PopLimitTimeGift>(secondsLeft);
}

bool PopLimitTimeGift::init(int secondsLeft) {
    if (!BaseUI::init()) return false;
    initWidget("PopLimitTimeGift", 2);
    openPopWin();
    popWinAction();
    if (engine::Node* root = getLayoutRoot()) {
        if (engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("blazewingUI/PopLimitTimeGift.csb")) {
            root->runAction(timeline);
            timeline->play(0, timeline->getEndFrame(), true);
        }
    }
    wireButton("buy_btn");
    wireButton("close_btn");
    // Looked up before loadArtifactIcon, which puts the pictures and the model on these nodes.
    rolePic_ = getNodeByName("container_rolePic");
    weapon_ = getNodeByName("container_weapon");
    weaponTitle_ = getNodeByName("container_weaponTitle");
    timeLabel_ = getNodeByName("txt_time");
    loadArtifactIcon();
    secondsLeft_ = secondsLeft;
    schedule([this](float dt) { updateTime(dt); }, 1.0f, "updateTime");
    // A negative time is shown as zero; secondsLeft_ itself keeps the value passed in, and the
    // first tick then stops the timer.
    const int s = secondsLeft_ < 0 ? 0 : secondsLeft_;
    giftwin::showText(timeLabel_, std::to_string(s / 3600) + ":" + std::to_string((s / 60) % 60) +
                                      ":" + std::to_string(s % 60));
    return true;
}

// The timer's lambda captures this, so it is dropped with the window.
PopLimitTimeGift::~PopLimitTimeGift() {
    unschedule("updateTime");
}

// A price of 99 gives 99 - 9.9 = 89.1 and so 89; a price of 5 gives 4.5 and so 4. Truncation
// always favours the buyer by less than one gem.
int PopLimitTimeGift::salePrice(int costDiamond) {
    const float cost = static_cast<float>(costDiamond);
    return static_cast<int>(cost - cost * 0.1f);
}

void PopLimitTimeGift::loadArtifactIcon() {
    // Falls back to 0 when the setting has never been stored.
    artifactId_ = engine::KeyValueStore::instance().getInteger("artFactIdIconId", 0);
    const Sys::Artifact* artifact = Sys::getInstance()->getArtifactById(artifactId_);
    if (!artifact) {
        // Nothing to offer: the buy button stays without a price.
        engine::log("PopLimitTimeGift: artifact %d has no record", artifactId_);
        // This zero is never charged: buyArtifactIcon repeats the record lookup and returns before
        // the payment.
        salePrice_ = 0;
        return;
    }
    if (weapon_) {
        if (ResCSB* body =
                Res::createWithCSB("model_shenqi_" + std::to_string(artifact->model) + ".csb")) {
            weapon_->addChild(body->getNode());
            body->playLoop();
        }
    }
    // The role picture is picked by the artifact's proper value, while the title picture below
    // goes by the artifact's own id.
    giftwin::showPicture(
        rolePic_, "blazewingUI/PopLevelUp/rolePic_" + std::to_string(artifact->proper) + ".png");
    giftwin::showPicture(weaponTitle_, "blazewingUI/PopLimitTimeGift/font_weaponTitle" +
                                           std::to_string(artifactId_) + ".png");
    setTextBMFontValue("fntTxt_oriPrice", std::to_string(artifact->costDiamond));
    setTextValue("fntTxt_oriPrice", std::to_string(artifact->costDiamond));
    // Kept in a member so that the amount charged on buying is the same one the label shows.
    salePrice_ = salePrice(artifact->costDiamond);
    setTextBMFontValue("fntTxt_price", std::to_string(salePrice_));
    setTextValue("fntTxt_price", std::to_string(salePrice_));
}

void PopLimitTimeGift::updateTime(float dt) {
    secondsLeft_ -= static_cast<int>(dt);
    // Stops the timer before any drawing, so a tick never writes a time below one second.
    if (secondsLeft_ < 1) {
        unschedule("updateTime");
        return;
    }
    // 3724 seconds split into 1 hour, 62 % 60 = 2 minutes and 4 seconds.
    const int s = secondsLeft_;
    giftwin::showText(timeLabel_, giftwin::twoDigits(s / 3600) + ":" +
                                      giftwin::twoDigits((s / 60) % 60) + ":" +
                                      giftwin::twoDigits(s % 60));
}

void PopLimitTimeGift::buyArtifactIcon() {
    UserData* user = UserData::getInstance();
    if (!Sys::getInstance()->getArtifactById(artifactId_)) return;
    // Owned already: a second copy would only take the gems.
    if (user->isOwnArtifact(artifactId_)) {
        engine::log("PopLimitTimeGift: artifact %d already owned", artifactId_);
        return;
    }
    // The last check, since success already takes the gems. On a refusal the window stays open
    // beneath the gift pack, and the player can try again.
    if (!user->subGem(salePrice_)) {
        PublicPopWin::showGift(kGemPackGift, {}, {});
        return;
    }
    user->addArtifactById(artifactId_);
    user->saveSoon();
    // Raised after the artifact has been added, so listeners that look at ownership see the new
    // state.
    events::raise(events::kRefreshFlashSale);
    closePopWin(true);
}

void PopLimitTimeGift::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "buy_btn") {
        buyArtifactIcon();
    } else if (button->getName() == "close_btn") {
        closePopWin(true);
    }
}
