/*
 * Runs the prize wheel as a pop-up window. init() copies the host's weights into the shared Sys
 * table, fills the prize slots with loadRes() and sets the free-draw controls with loadData(). A
 * button click reaches ClickButtonResponse(), which checks the price and calls showLuckyAction()
 * to pick a row, grant it and start the turn; finishSpin() ends the turn and reloads the controls.
 * spinning_ is the state between those two: while it is set, further draws and event-driven
 * reloads are held back.
 */
#include "ui/LuckyDrawPopWin.h"

#include <climits>
#include <cstdint>

#include "bridge/HostSettings.h"
#include "data/Sys.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/ColorLayer.h"
#include "engine/sched/Actions.h"
#include "game/Model.h"
#include "player/UserData.h"
#include "player/UserDataEvents.h"
#include "sound/SoundMgr.h"
#include "ui/GiftWinParts.h"
#include "ui/PublicPopWin.h"

namespace {

constexpr uint8_t kMaskOpacity = 204;
constexpr float kTurnSeconds = 4.0f;
constexpr float kSettleSeconds = 0.3f;
const char* const kButtons[] = {"close_btn", "again_btn", "free_btn"};

// A non-negative decimal integer that fits an int, or -1.
int parseWeight(const std::string& text) {
    // Ten characters are enough for INT_MAX (2147483647) and keep value at or below 9999999999, so
    // the long long cannot overflow. "2147483648" passes this test and is turned down by the final
    // range check; a sign or a space fails the digit check.
    if (text.empty() || text.size() > 10) return -1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value > INT_MAX ? -1 : static_cast<int>(value);
}

// totalWeight() and getLuckyId() both read weights through here, so the range drawn from and the
// running sum agree on which rows count.
int weightOf(const Sys::LuckyDraw* row) {
    return row->probability > 0 ? row->probability : 0;
}

}  // namespace

LuckyDrawPopWin* LuckyDrawPopWin::create() {
    return engine::makeAutoreleased<LuckyDrawPopWin>();
}

bool LuckyDrawPopWin::init() {
    if (!BaseUI::init()) return false;
    applyHostWeights(HostSettings::getZpProbability());
    initWidget("PopTurntable", 2);
    openPopWin();
    if (auto* mask = dynamic_cast<engine::ColorLayer*>(getChildByName("mask")))
        mask->setOpacity(kMaskOpacity);
    popWinAction();
    if (engine::Node* root = getLayoutRoot()) {
        if (engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("blazewingUI/PopTurntable.csb")) {
            root->runAction(timeline);
            timeline->play(0, timeline->getEndFrame(), true);
        }
    }
    game::Model::setIsPlaySound(false);
    for (const char* name : kButtons) wireButton(name);
    loadRes();
    loadData();
    // A reload during a turn could make free_btn touchable while setButtonsTouchable() has it off,
    // so the event is skipped then; finishSpin() reloads at the end of the turn.
    giftwin::listen(this, events::kFreeLuckyDrawCnt, [this] {
        if (!spinning_) loadData();
    });
    return true;
}

// Drops the timer and the listener, whose callbacks hold this window's pointer, and turns back on
// the sound flag that init() turned off.
LuckyDrawPopWin::~LuckyDrawPopWin() {
    unschedule("updateFreeTime");
    giftwin::forget(this);
    game::Model::setIsPlaySound(true);
}

// Entries match rows by position, not by id. With {"5", "x", "-1"} the first row gets weight 5 and
// the next two keep theirs. The rows belong to the Sys singleton, so the new weights outlast this
// window.
void LuckyDrawPopWin::applyHostWeights(const std::vector<std::string>& weights) {
    const auto& rows = Sys::getInstance()->getLuckyDrawList();
    for (size_t i = 0; i < rows.size() && i < weights.size(); ++i) {
        const int weight = parseWeight(weights[i]);
        if (weight >= 0) rows[i]->probability = weight;
    }
}

int LuckyDrawPopWin::totalWeight() {
    // Summed in 64 bits so that large weights cannot overflow before the result is capped.
    int64_t total = 0;
    for (const Sys::LuckyDraw* row : Sys::getInstance()->getLuckyDrawList()) total += weightOf(row);
    return total > INT_MAX ? INT_MAX : static_cast<int>(total);
}

int LuckyDrawPopWin::getLuckyId() {
    const auto& rows = Sys::getInstance()->getLuckyDrawList();
    const int64_t total = totalWeight();
    if (total <= 0) return 0;
    const int r = engine::Random::shared().randomInt(0, static_cast<int>(total - 1));
    int64_t upTo = 0;
    // Walks the running sum until it passes r. With weights 10, 0 and 30, r lies in 0 to 39: 0 to
    // 9 picks the first row and 10 to 39 the third. The strict comparison is what keeps a row of
    // weight 0 from being picked.
    for (const Sys::LuckyDraw* row : rows) {
        upTo += weightOf(row);
        if (r < upTo) return row->id;
    }
    return 0;
}

float LuckyDrawPopWin::getLuckyAngle(int id) {
    int slot = id % 8;
    if (slot <= 0) slot += 8;
    return 45.0f * static_cast<float>(slot) + 270.0f + 22.5f;
}

// 899 gives "00:14:59". The hour part is fixed, so 3600 gives "00:60:00".
std::string LuckyDrawPopWin::freeTimeText(int seconds) {
    if (seconds < 0) seconds = 0;
    return "00:" + giftwin::twoDigits(seconds / 60) + ":" + giftwin::twoDigits(seconds % 60);
}

void LuckyDrawPopWin::loadRes() {
    const auto& rows = Sys::getInstance()->getLuckyDrawList();
    for (size_t k = 0; k < rows.size(); ++k) {
        // The award nodes are numbered from 1 in row order, whereas getLuckyAngle() works from a
        // row's id.
        engine::Node* award = getNodeByName(("award_" + std::to_string(k + 1)).c_str());
        if (!award) continue;
        giftwin::showPicture(award, getAwardImgPath(rows[k]->awardType));
        giftwin::showText(giftwin::child(award, "fntTxt_awardCnt"),
                          "+" + std::to_string(rows[k]->awardValue));
    }
}

void LuckyDrawPopWin::loadData() {
    const bool free = UserData::getInstance()->getFreeLuckyDrawCnt() > 0;
    auto* button = dynamic_cast<engine::ui::Widget*>(getNodeByName("free_btn"));
    if (button) button->setTouchEnabled(free);
    if (engine::Node* dot = giftwin::child(button, "cntNode")) dot->setVisible(free);
    setVisible("txt_countDown", !free);
    if (free) {
        unschedule("updateFreeTime");
    } else {
        // Writes the text at once, since the timer's first tick comes a second later.
        updateFreeTime();
        schedule([this](float) { updateFreeTime(); }, 1.0f, "updateFreeTime");
    }
}

void LuckyDrawPopWin::updateFreeTime() {
    engine::Node* scene = getNodeByName("Scene");
    giftwin::showText(giftwin::child(scene, "txt_countDown"),
                      freeTimeText(UserData::getInstance()->getLuckyDrawTime()));
}

void LuckyDrawPopWin::setButtonsTouchable(bool touchable) {
    for (const char* name : kButtons)
        if (auto* w = dynamic_cast<engine::ui::Widget*>(getNodeByName(name)))
            w->setTouchEnabled(touchable);
}

bool LuckyDrawPopWin::showLuckyAction() {
    const int luckyId = getLuckyId();
    const Sys::LuckyDraw* prize = Sys::getInstance()->getLuckyDrawById(luckyId);
    if (!prize) return false;
    const float angle = getLuckyAngle(luckyId);
    engine::log("luckyId %i", luckyId);
    engine::log("angle %f", static_cast<double>(angle));
    // Handed over now: the turn below only shows what was won.
    UserData::getInstance()->recvAward(prize->awardType, prize->awardValue);
    UserData::getInstance()->saveSoon();
    // Set before returning, so that if the caller's change to the free-draw count raises the
    // event, the listener in init() leaves the buttons alone.
    spinning_ = true;
    setButtonsTouchable(false);
    SoundMgr::playSound("lucky_draw");
    engine::Node* pointer = getNodeByName("chooseShine");
    auto finish = engine::Call::create([this, luckyId] { finishSpin(luckyId); });
    // Without the pointer node the same 4.3 seconds pass on the window itself, so finishSpin()
    // still runs and gives the buttons back.
    if (!pointer) {
        runAction(
            engine::Sequence::create(engine::Wait::create(kTurnSeconds + kSettleSeconds), finish));
        return true;
    }
    // Starting from 0 makes the travel depend on the prize alone: id 1 turns to 337.5 + 11160 =
    // 11497.5, and 11160 is 31 whole turns, so the stop is still 337.5.
    pointer->setRotation(0.0f);
    pointer->runAction(
        engine::Sequence::create(engine::EaseExponentialOut::create(
                                     engine::RotateTo::create(kTurnSeconds, angle + kExtraTurns)),
                                 engine::Wait::create(kSettleSeconds), finish));
    return true;
}

void LuckyDrawPopWin::finishSpin(int luckyId) {
    spinning_ = false;
    SoundMgr::playSound("get_something");
    setButtonsTouchable(true);
    if (const Sys::LuckyDraw* prize = Sys::getInstance()->getLuckyDrawById(luckyId))
        showTips(GBKToUTF8("awardHint") + prize->name);
    // Has to follow setButtonsTouchable(true), which enables free_btn too; loadData() turns it off
    // again when no free draw is left.
    loadData();
}

void LuckyDrawPopWin::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "close_btn") {
        closePopWin(false);
        return;
    }
    // Placed after the close branch, so a turn in progress blocks draws but not closing.
    if (spinning_) return;
    UserData* user = UserData::getInstance();
    if (name == "again_btn") {
        // Nothing to win: nothing is charged.
        if (totalWeight() <= 0) {
            engine::log("LuckyDrawPopWin: no prize has a weight");
            return;
        }
        if (!user->subGem(kSpinGems)) {
            PublicPopWin::showGift(kGemPackGift, {}, {});
            return;
        }
        showLuckyAction();
    } else if (name == "free_btn") {
        if (user->getFreeLuckyDrawCnt() < 1) return;
        // The draw comes before the free count and the waiting time are touched, so one that
        // yields no prize uses up nothing.
        if (!showLuckyAction()) return;
        user->setLuckyDrawTime(kFreeDrawMinutes);
        user->subFreeLuckyDrawCnt();
    }
}
