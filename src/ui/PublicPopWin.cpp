/*
 * Opens pop-ups by creating each window in a static factory and passing it through present, which
 * names it, can refuse a duplicate, records it in openWins and shows it on Publiclayer.
 * SceneLoader empties openWins when it changes screens, while the layer is looked after separately
 * through forgetLayer, so a window can be listed without a layer to show it on. The key listener
 * works from the same list: the newest entry, at the back, gets the default-button press.
 */
#include "ui/PublicPopWin.h"

#include <string>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/ui/TextInput.h"
#include "player/UserData.h"
#include "ui/About.h"
#include "ui/BattlegroundBox.h"
#include "ui/DailySignInPopWin.h"
#include "ui/FeedbackPopWin.h"
#include "ui/GiftWinParts.h"
#include "ui/IntegralExchangePopWin.h"
#include "ui/LuckyDrawPopWin.h"
#include "ui/OnLineAwardPopWin.h"
#include "ui/OneKeyBoxPopWin.h"
#include "ui/PopBuyChips.h"
#include "ui/PopBuyFightTools.h"
#include "ui/PopFail.h"
#include "ui/PopLevelUp.h"
#include "ui/PopLimitTimeGift.h"
#include "ui/PopOpenWeapon.h"
#include "ui/PopQiaoYiGift.h"
#include "ui/PopQuitGame.h"
#include "ui/PopRevive.h"
#include "ui/PopSetting.h"
#include "ui/PopStarAward.h"
#include "ui/PopStore.h"
#include "ui/PopTimePassGift.h"
#include "ui/PopUnlockHint.h"
#include "ui/PopWin.h"
#include "ui/StandInWin.h"
#include "ui/popGift.h"

engine::RetainList<BaseUI> PublicPopWin::openWins;
engine::Node* PublicPopWin::Publiclayer = nullptr;

void PublicPopWin::forgetLayer(engine::Node* layer) {
    // The comparison matters when a new screen has set its layer before the old one goes: the old
    // screen's call then finds a different pointer and leaves the new layer in place.
    if (Publiclayer == layer) Publiclayer = nullptr;
}

bool PublicPopWin::present(BaseUI* win, bool oneCopy) {
    // A null result from a create call ends here, so the factories can pass it straight in.
    if (!win) return false;
    win->setName(win->getCSBName());
    // The duplicate test looks at the layer's children, not at openWins, so without a layer a
    // one-copy window is let through. It must run before addChild, or the window would find
    // itself.
    if (oneCopy && Publiclayer && Publiclayer->getChildByName(win->getCSBName())) return false;
    // With no layer, this is the only reference taken to the window here.
    openWins.pushBack(win);
    if (Publiclayer) Publiclayer->addChild(win, 99);
    return true;
}

bool PublicPopWin::pressNewestDefault() {
    if (openWins.empty()) return false;
    // The tutorial's hand waits for its own button, as it does for the Back key.
    if (Publiclayer && Publiclayer->getChildByName("guide")) return false;
    return openWins.back()->pressDefaultButton();
}

void PublicPopWin::listenForDefaultKeys() {
    engine::EventHub* hub = engine::Runtime::getInstance()->getEventHub();
    if (!hub) return;
    // Each call makes a new listener, so this belongs in one-time set-up: registered twice, a
    // single key release would press twice.
    engine::KeyboardListener* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [](engine::KeyCode code) {
        // Enter typed into a field ends the typing there and presses nothing.
        if (code == engine::KeyCode::PadA ||
            (code == engine::KeyCode::Enter && !engine::ui::TextInput::getFocused()))
            pressNewestDefault();
    };
    hub->addGlobalListener(keys);
}

// ---- battle outcome windows --------------------------------------------------------------------

void PublicPopWin::showWin() {
    present(PopWin::create(), true);
}

void PublicPopWin::showFail() {
    present(PopFail::create(), true);
}

// The callback is handed over to the window; unlike showLevelUp, nothing in this function runs it
// as a fallback.
void PublicPopWin::showRevive(std::function<void()> onDone) {
    present(PopRevive::create(std::move(onDone)), true);
}

// Needs two records for the hero, the player's own and the one in the Sys data. If either is
// absent the callback runs inside this call, so the caller must be ready for it before showLevelUp
// returns.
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
    // Passing false lets a second window of the same name open over the first; both are then
    // listed, and the newer one gets the default press.
    present(DailySignInPopWin::create(), false);
}

void PublicPopWin::showOnLineAward() {
    present(OnLineAwardPopWin::create(), false);
}

void PublicPopWin::showLuckyDraw() {
    present(LuckyDrawPopWin::create(), false);
}

void PublicPopWin::showIntegralExchange() {
    present(IntegralExchangePopWin::create(), false);
}

void PublicPopWin::showGift(int giftType, std::function<void()> onDone,
                            std::function<void()> second) {
    // onDone is copied while second is moved, because the null branch below still needs onDone.
    popGift* win = popGift::create(giftType, onDone, std::move(second));
    if (!win) {
        // Nothing to show; the caller still goes on, as if the window had been closed.
        engine::log("popGift: gift type %d has no record", giftType);
        if (onDone) giftwin::nextFrame(std::move(onDone));
        return;
    }
    present(win, false);
}

void PublicPopWin::showPopLimitTimeGift(int secondsLeft) {
    present(PopLimitTimeGift::create(secondsLeft), true);
}

void PublicPopWin::showTimePassGift(int areaId, int checkId, bool cleared) {
    present(PopTimePassGift::create(areaId, checkId, cleared), false);
}

void PublicPopWin::showBattlegroundBox(int gold, int giftId, std::function<void()> done) {
    present(BattlegroundBox::create(gold, giftId, std::move(done)), false);
}

void PublicPopWin::showOneKeyBox(std::function<void()> fn) {
    present(OneKeyBoxPopWin::create(std::move(fn)), false);
}

void PublicPopWin::showQiaoYiGift() {
    present(PopQiaoYiGift::create(), false);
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

// The tab counts only when a window is really opened: with the store already on the layer, present
// drops the new window and its tab with it.
void PublicPopWin::showStore(int tab) {
    present(PopStore::create(tab), true);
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
