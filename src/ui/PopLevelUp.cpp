/*
 * Shows what a hero gained between the old level and the present one, then hands control back
 * through a completion function. init stores the function and fills the window; the confirm button
 * moves the old level up to date, runs the function once and closes.
 */
#include "ui/PopLevelUp.h"

#include <string>

#include "data/Sys.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"

PopLevelUp* PopLevelUp::create(int heroId, std::function<void()> onDone) {
    return engine::makeAutoreleased<PopLevelUp>(heroId, std::move(onDone));
}

bool PopLevelUp::init(int heroId, std::function<void()> onDone) {
    if (!BaseUI::init()) return false;
    heroId_ = heroId;
    onDone_ = std::move(onDone);
    SoundMgr::playSound("levelup");
    initWidget("PopLevelUp", 2);
    setDefaultButtons({"btn_define"});
    if (engine::Node* root = getLayoutRoot()) {
        if (engine::Timeline* timeline =
                engine::LayoutLoader::createTimeline("blazewingUI/PopLevelUp.csb")) {
            root->runAction(timeline);
            // Plays through once and does not loop.
            timeline->play(0, timeline->getEndFrame(), false);
        }
    }
    openPopWin();
    popWinAction();
    loadRes();
    wireButton("btn_define");
    return true;
}

void PopLevelUp::loadRes() {
    UserData* user = UserData::getInstance();
    UserData::HeroData* hero = user->getHeroById(heroId_);
    Sys::Hero* record = Sys::getInstance()->getHeroById(heroId_);
    // Without the player's hero or its table record, the texts stay as the layout has them; the
    // confirm button still works.
    if (!hero || !record) return;
    const int old = user->getNowHeroOldLv();
    const int lv = hero->level;
    setTextBMFontValue("fntTxt_orgLevel", std::to_string(old));
    setTextBMFontValue("fntTxt_level", std::to_string(lv));
    // The order must match proTitle_1 to proTitle_3. A gain is levels times step: from level 5 to
    // 8 with a step of 20, the text is +60.
    const int steps[] = {record->hpStep, record->atkStep, record->dfsStep};
    for (int k = 0; k < 3; ++k) {
        const std::string title = "proTitle_" + std::to_string(k + 1);
        if (auto* num = dynamic_cast<engine::ui::Text*>(
                seekNodeByName(getNodeByName(title.c_str()), "txt_num")))
            num->setString("+" + std::to_string((lv - old) * steps[k]));
    }
    const std::string force = GBKToUTF8("fightValue") + std::to_string(calcFighting(heroId_, lv));
    setTextBMFontValue("fntTxt_fightForce", force);
    // Measured after the text is set, since the arrow's place depends on the label's final width.
    if (engine::Node* label = getNodeByName("fntTxt_fightForce"))
        if (engine::Node* arrow = getNodeByName("arrow_2"))
            arrow->setPositionX(label->getContentSize().width / 2);
    if (auto* pic = dynamic_cast<engine::Sprite*>(getNodeByName("container_headPic")))
        pic->setTexture("blazewingUI/PopLevelUp/rolePic_" + std::to_string(heroId_) + ".png");
}

void PopLevelUp::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button || button->getName() != "btn_define") return;
    // Done only on confirm, because loadRes needs the previous value to work out the gains.
    UserData::getInstance()->updateNowHeroOldLv();
    // Moved out and cleared before the call, so a press arriving while the function runs finds
    // nothing to run again. The window is not yet closed at that point.
    std::function<void()> done = std::move(onDone_);
    onDone_ = nullptr;
    if (done) done();
    closePopWin(true);
}
