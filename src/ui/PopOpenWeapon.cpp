/*
 * Sells the opening of a hero's weapon for gems. init shows the weapon picture and the price; a
 * buy press charges that price, credits pieces, brings three armorial groups to at least their
 * first level, opens the second weapon of the active hero and raises the purchase event. An offer
 * granted elsewhere closes the window too.
 */
#include "ui/PopOpenWeapon.h"

#include <string>

#include "bridge/OfferGrant.h"
#include "common/ListenerRecorder.h"
#include "common/RunningEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "player/UserData.h"
#include "ui/NewbieGuide.h"
#include "ui/PopWinEvents.h"
#include "ui/PublicPopWin.h"

namespace {

constexpr int kGemGift = 14;
constexpr int kWeaponPieces = 1200;
// The guide count at which a press on the buy button moves the newbie guide on.
constexpr int kGuideStep = 4040;

}  // namespace

PopOpenWeapon* PopOpenWeapon::create(int heroId) {
    return engine::makeAutoreleased<PopOpenWeapon>(heroId);
}

PopOpenWeapon::~PopOpenWeapon() {
    // Drops the listener whose lambda captures this.
    ListenerRecorder::getInstance()->remove(this);
}

bool PopOpenWeapon::init(int heroId) {
    if (!BaseUI::init()) return false;
    heroId_ = heroId;
    initWidget("PopOpenWeapon", 2);
    openPopWin();
    popWinAction();
    wireButton("close_btn");
    wireButton("buy_btn");
    if (engine::Node* container = getNodeByName("container_weapon")) {
        if (engine::Sprite* weapon = engine::Sprite::create("blazewingUI/PopOpenWeapon/weaponPic" +
                                                            std::to_string(heroId) + ".png"))
            container->addChild(weapon);
    }
    if (auto* cost = dynamic_cast<engine::ui::BitmapText*>(
            seekNodeByName(getNodeByName("buy_btn"), "fntTxt_gemCnt")))
        cost->setString(std::to_string(Sys::getInstance()->getOpenWeaponGemByHeroId(heroId)));
    events::listen(this, OFFER_GRANTED, [this] { closePopWin(true); });
    return true;
}

void PopOpenWeapon::ClickButtonResponse(engine::Node* button) {
    if (!button || isClosed()) return;
    const std::string& name = button->getName();
    if (name == "close_btn") {
        closePopWin(true);
        return;
    }
    if (name != "buy_btn") return;
    UserData* user = UserData::getInstance();
    // Comes before the payment, so the guide moves on even when the gems fall short.
    if (user->getNewbieGuideCnt() == kGuideStep) NewbieGuide::getInstance()->nextGuide(0);
    // Uses the same lookup as the price label, so the charge follows the table entry shown.
    if (user->subGem(Sys::getInstance()->getOpenWeaponGemByHeroId(heroId_))) {
        user->changeArmoialPieceCntById(heroId_, kWeaponPieces);
        // Groups already at level 1 or above are left alone: with levels 0, 2 and 0, only groups 1
        // and 3 are raised.
        for (int group = 1; group <= 3; ++group)
            if (user->getArmorialLv(heroId_, group) < 1) user->addArmorialLv(heroId_, group);
        if (UserData::HeroData* active = user->getActiveHero()) active->openSecondWeapon();
        user->saveSoon();
        events::raise(events::kBuyWeapon);
    } else {
        PublicPopWin::showGift(kGemGift, {}, {});
    }
    // Reached after a refused payment as well, so this window gives way to the gift pack.
    closePopWin(true);
}
