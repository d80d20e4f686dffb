/*
 * Shows the defeat window with its music and leads out of it by one of three scene loads: hero
 * level-up, skills, or the hub for a touch elsewhere. Each way loads its scene and then closes the
 * window; the closed check at the top of both handlers stops a second load.
 */
#include "ui/PopFail.h"

#include "common/JniUtil.h"
#include "game/Session.h"
#include "sound/SoundMgr.h"
#include "ui/SceneLoader.h"

bool PopFail::init() {
    if (!BaseUI::init()) return false;
    game::Session* session = game::Session::getInstance();
    JniUtil::stat(5, 0, 0, session ? session->mapId : 0);
    SoundMgr::playBgMusic("fail-loop");
    initWidget("PopFail", 2);
    openPopWin();
    if (engine::Node* mask = getChildByName("mask")) mask->setOpacity(150);
    popWinAction();
    wireButton("btn_levelUp");
    wireButton("btn_strength");
    return true;
}

bool PopFail::TouchBegan(engine::Touch* /*touch*/) {
    // Still reports the touch as handled, but starts nothing more.
    if (isClosed()) return true;
    SceneLoader::loadScene(MAIN, engine::Value());
    closePopWin(true);
    return true;
}

void PopFail::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "btn_levelUp")
        SceneLoader::loadScene(ROLE_LEVEL_UP, engine::Value());
    else if (button->getName() == "btn_strength")
        SceneLoader::loadScene(ROLE_SKILL, engine::Value());
    else
        return;
    closePopWin(true);
}
