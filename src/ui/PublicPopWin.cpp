#include "ui/PublicPopWin.h"

#include <string>

#include "data/Sys.h"
#include "engine/base/Log.h"
#include "player/UserData.h"
#include "ui/About.h"
#include "ui/FeedbackPopWin.h"
#include "ui/PopBuyChips.h"
#include "ui/PopBuyFightTools.h"
#include "ui/PopFail.h"
#include "ui/PopLevelUp.h"
#include "ui/PopOpenWeapon.h"
#include "ui/PopQuitGame.h"
#include "ui/PopRevive.h"
#include "ui/PopSetting.h"
#include "ui/PopStarAward.h"
#include "ui/PopUnlockHint.h"
#include "ui/PopWin.h"
#include "ui/StandInWin.h"

engine::RetainList<BaseUI> PublicPopWin::openWins;
engine::Node* PublicPopWin::Publiclayer = nullptr;

void PublicPopWin::forgetLayer(engine::Node* layer) {
    if (Publiclayer == layer) Publiclayer = nullptr;
}

bool PublicPopWin::present(BaseUI* win, bool oneCopy) {
    if (!win) return false;
    win->setName(win->getCSBName());
    if (oneCopy && Publiclayer && Publiclayer->getChildByName(win->getCSBName())) return false;
    openWins.pushBack(win);
    if (Publiclayer) Publiclayer->addChild(win, 99);
    return true;
}

// ---- battle outcome windows --------------------------------------------------------------------

void PublicPopWin::showWin() {
    present(PopWin::create(), true);
}

void PublicPopWin::showFail() {
    present(PopFail::create(), true);
}

void PublicPopWin::showRevive(std::function<void()> onDone) {
    present(PopRevive::create(std::move(onDone)), true);
}

void PublicPopWin::showLevelUp(int heroId, std::function<void()> onDone) {
    // A trial hero that gained a level has no owned record to show.
    if (!UserData::getInstance()->getHeroById(heroId) || !Sys::getInstance()->getHeroById(heroId)) {
        engine::log("PopLevelUp: hero %d has no record", heroId);
        if (onDone) onDone();
        return;
    }
    present(PopLevelUp::create(heroId, std::move(onDone)), true);
}

void PublicPopWin::showStarAward(int areaAwardId) {
    present(PopStarAward::create(areaAwardId), true);
}

// ---- windows of later screens ------------------------------------------------------------------

void PublicPopWin::showDailySignIn() {
    StandInWin::open("DailySignInPopWin", "ActPopLoginAward", false);
}

void PublicPopWin::showOnLineAward() {
    StandInWin::open("OnLineAwardPopWin", "ActPopOnlineAward", false);
}

void PublicPopWin::showLuckyDraw() {
    StandInWin::open("LuckyDrawPopWin", "PopTurntable", false);
}

void PublicPopWin::showIntegralExchange() {
    StandInWin::open("IntegralExchangePopWin", "ActPopExchange", false);
}

void PublicPopWin::showGift(int giftType, std::function<void()> onDone,
                            std::function<void()> second) {
    (void)second;  // kept by the window and never run
    const Sys::GiftPop* pop = Sys::getInstance()->getGiftPopByGiftbagType(giftType);
    const int style = pop ? pop->style : giftType;
    StandInWin::open("popGift", "PopGiftType_" + std::to_string(style), false, std::move(onDone));
}

void PublicPopWin::showPopLimitTimeGift(int /*id*/) {
    StandInWin::open("PopLimitTimeGift", "PopLimitTimeGift", true);
}

void PublicPopWin::showTimePassGift(int /*areaId*/, int /*checkId*/, bool /*fromMap*/) {
    StandInWin::open("PopTimePassGift", "PopTimePassGift", false);
}

void PublicPopWin::showBattlegroundBox(int gold, int giftId, std::function<void()> done) {
    engine::log("BattlegroundBox %d %d", gold, giftId);
    StandInWin::open("BattlegroundBox", "PopGiftType_5", false, std::move(done));
}

void PublicPopWin::showOneKeyBox(std::function<void()> /*fn: kept and never run*/) {
    StandInWin::open("OneKeyBoxPopWin", "PopOneKey20Level", false);
}

void PublicPopWin::showQiaoYiGift() {
    StandInWin::open("PopQiaoYiGift", "PopQiaoYiGift", false);
}

void PublicPopWin::showOpenWeapon(int heroId) {
    present(PopOpenWeapon::create(heroId), true);
}

void PublicPopWin::showBuyChips(int heroId) {
    present(PopBuyChips::create(heroId), true);
}

void PublicPopWin::showBuyFightTools(const engine::Value& value) {
    present(PopBuyFightTools::create(value), false);
}

void PublicPopWin::showUnlockHint() {
    present(PopUnlockHint::create(), false);
}

void PublicPopWin::showStore(int /*tab*/) {
    StandInWin::open("PopStore", "PopStore", true);
}

void PublicPopWin::showSetting(SceneDef def) {
    present(PopSetting::create(def), true);
}

void PublicPopWin::showQuitGame() {
    present(PopQuitGame::create(), true);
}

void PublicPopWin::showAbout() {
    present(About::create(), true);
}

void PublicPopWin::showFeedback() {
    present(FeedbackPopWin::create(), false);
}
