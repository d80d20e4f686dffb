/*
 * Picks one battle prop from the two fighting forces, offers it, and starts the level. loadRes
 * fills the window from the prop's record; the buy button then works as a toggle for a gem prop,
 * buying on one press and refunding on the next, while a gift prop goes through its gift window.
 * bought_ records a gem purchase only and decides whether closing refunds it. The effects live in
 * the player's data and in static members of game::Scene, so they outlast the window unless
 * clearEffect undoes them.
 */
#include "ui/PopBuyFightTools.h"

#include <string>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventHub.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "game/Scene.h"
#include "player/UserData.h"
#include "ui/PictureContainer.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace {

constexpr const char* kTimelineFile = "blazewingUI/PopBuyFightTools.csb";
constexpr const char* kPictureFolder = "blazewingUI/PopBuyFightTools/";
constexpr float kAttackBonus = 0.3f;
// The prop is offered through this gift pack instead of for gems.
constexpr int kGiftBuyType = 1;
constexpr int kPropGift = 10;
// Shown when the gems do not cover the prop's price.
constexpr int kGemGift = 14;

}  // namespace

PopBuyFightTools* PopBuyFightTools::create(const engine::Value& param) {
    return engine::makeAutoreleased<PopBuyFightTools>(param);
}

PopBuyFightTools::~PopBuyFightTools() {
    ListenerRecorder::getInstance()->remove(this);
}

// With a level force of 1000, half is 500: a hero at 400 gets prop 1 or 3, and one at 700 gets 1
// or 2, with even odds in both cases. A hero at exactly 500, or at 1000 and above, gets 3 without
// a draw.
int PopBuyFightTools::chooseProp(int heroForce, int levelForce) {
    const int half = levelForce / 2;
    if (heroForce < half) return engine::Random::shared().randomInt(1, 2) == 1 ? 1 : 3;
    if (heroForce > half && heroForce < levelForce) return engine::Random::shared().randomInt(1, 2);
    return 3;
}

bool PopBuyFightTools::init(const engine::Value& param) {
    if (!BaseUI::init()) return false;
    levelId_ = param.get("id").asInt();
    difficulty_ = param.get("difficulty").asInt();
    initWidget("PopBuyFightTools", 2);
    openPopWin();
    popWinAction();
    // Needs levelId_, which feeds the force comparison, so the parameters are read first.
    loadRes();
    return true;
}

void PopBuyFightTools::loadRes() {
    UserData* user = UserData::getInstance();
    const int propId = chooseProp(calcFighting(user->getHeroId(), 0), calcGameFighting(levelId_));
    prop_ = Sys::getInstance()->getBFPbyId(propId);
    if (prop_) {
        windowparts::showInContainer(getNodeByName("container_nameFont"),
                                     kPictureFolder + prop_->titleImg + ".png");
        windowparts::showInContainer(getNodeByName("container_tools"),
                                     getAwardImgPath(prop_->awardType));
        setTextValue("txt_describ", prop_->desc);
        setTextBMFontValue("fntTxt_toolsCnt", "+" + std::to_string(prop_->awardValue));
        // A gift prop has no gem price, so the gem icon is hidden and the price label blanked.
        if (prop_->buyType == kGiftBuyType) {
            setVisible("gem", false);
            setTextBMFontValue("fntTxt_gemCnt", "");
        } else {
            setTextBMFontValue("fntTxt_gemCnt", std::to_string(prop_->costValue));
        }
    } else {
        // Without its record there is nothing to buy; the level can still be entered.
        engine::log("PopBuyFightTools: no prop %d", propId);
        setEnable("btn_buy", false);
    }
    wireButton("btn_enter");
    wireButton("btn_buy");
    wireButton("close_btn");
    if (engine::Node* root = getLayoutRoot()) {
        // Must come before setBuyState, which pauses or plays this timeline. Without a layout root
        // timeline_ stays null and only the caption changes.
        timeline_ = engine::LayoutLoader::createTimeline(kTimelineFile);
        if (timeline_) root->runAction(timeline_);
    }
    setBuyState(false);
    // Changes the look only: bought_ stays as it was, so a granted gift prop gives no gem refund
    // when the window closes.
    events::listen(this, OFFER_GRANTED, [this] { setBuyState(true); });
}

void PopBuyFightTools::setBuyState(bool bought) {
    auto* font = dynamic_cast<engine::Sprite*>(getNodeByName("font_buy"));
    if (!bought) {
        if (timeline_) timeline_->pauseAtFrame(0);
        if (font) font->setTexture(std::string(kPictureFolder) + "btnFont_buy.png");
        return;
    }
    // Once bought, the whole timeline loops. A gift prop cannot be handed back, so its button is
    // greyed and disabled; a gem prop shows the cancel caption, because the next press refunds it.
    if (timeline_) timeline_->play(0, timeline_->getEndFrame(), true);
    if (prop_ && prop_->buyType == kGiftBuyType) {
        if (font) {
            font->setTexture(std::string(kPictureFolder) + "btnFont_buy.png");
            graySprite(font);
        }
        setEnable("btn_buy", false);
    } else if (font) {
        font->setTexture(std::string(kPictureFolder) + "btnFont_cancel.png");
    }
}

// Award types not listed here have no effect. Each case has its reverse in clearEffect, and a new
// one needs the same, or a refund would return the gems and leave the effect on.
void PopBuyFightTools::applyEffect() {
    if (!prop_) return;
    switch (prop_->awardType) {
        case 21:
            UserData::getInstance()->addSkillCntByType(3, prop_->awardValue);
            break;
        case 28:
            game::Scene::atkBuff = kAttackBonus;
            break;
        case 29:
            game::Scene::isSkillCntMax = true;
            break;
        default:
            break;
    }
}

// Charges are counted, so the same amount is subtracted again; the buff and the flag were assigned
// rather than added, so they are simply reset.
void PopBuyFightTools::clearEffect() {
    if (!prop_) return;
    switch (prop_->awardType) {
        case 21:
            UserData::getInstance()->subSkillCntByType(3, prop_->awardValue);
            break;
        case 28:
            game::Scene::atkBuff = 0;
            break;
        case 29:
            game::Scene::isSkillCntMax = false;
            break;
        default:
            break;
    }
}

// Expects a purchase made with gems. The amount returned is the same costValue that was charged: a
// prop bought for 50 gives back 50. The save is asked for after both the gems and the effect have
// been put back.
void PopBuyFightTools::refund() {
    bought_ = false;
    setBuyState(false);
    UserData::getInstance()->addGem(prop_ ? prop_->costValue : 0);
    clearEffect();
    UserData::getInstance()->saveSoon();
}

void PopBuyFightTools::ClickButtonResponse(engine::Node* button) {
    if (!button || isClosed()) return;
    const std::string& name = button->getName();
    UserData* user = UserData::getInstance();
    if (name == "btn_buy") {
        if (!prop_) return;
        if (prop_->buyType == kGiftBuyType) {
            PublicPopWin::showGift(kPropGift, {}, {});
        } else if (bought_) {
            refund();
        } else if (user->subGem(prop_->costValue)) {
            // Reached only when the charge went through, so bought_ always stands for gems
            // actually paid and refund can return them.
            bought_ = true;
            setBuyState(true);
            applyEffect();
            user->saveSoon();
        } else {
            PublicPopWin::showGift(kGemGift, {}, {});
        }
    } else if (name == "btn_enter") {
        JniUtil::stat(4, 0, 0, levelId_);
        // Packs the level under the same two keys that init reads. A bought prop is not refunded
        // on this path, so its effect carries into the battle.
        engine::ValueMap level;
        level["id"] = engine::Value(levelId_);
        level["difficulty"] = engine::Value(difficulty_);
        SceneLoader::loadScene(BATTLE, engine::Value(level));
        // The prop's charges are added a second time on entering, as the shipped game does.
        if (bought_ && prop_ && prop_->awardType == 21) {
            user->addSkillCntByType(3, prop_->awardValue);
            user->saveSoon();
        }
    } else if (name == "close_btn") {
        // The refund has to come before the close, while the prop and the button are still at
        // hand.
        if (bought_) refund();
        closePopWin(true);
    }
}
