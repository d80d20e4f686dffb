/*
 * Builds its window from a general tips layout, hides that layout's own confirm button and adds a
 * separate component holding the unlock button and texts. Pressing unlock_btn calls unlockHero()
 * for the fixed hero, requests a save and closes; close_btn just closes.
 */
#include "ui/PopUnlockHint.h"

#include "engine/layout/LayoutLoader.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "player/UserData.h"

namespace {

constexpr int kHintHero = 1;

}  // namespace

bool PopUnlockHint::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopOperateTips", 2);
    setDefaultButtons({"unlock_btn"});
    openPopWin();
    popWinAction();
    setVisible("btn_define", false);
    wireButton("close_btn");
    engine::Node* root = getLayoutRoot();
    engine::Node* component = engine::LayoutLoader::createNode("blazewingUI/unLockComponent.csb");
    // Without the root or the component the window still opens, with close_btn as its one wired
    // button.
    if (!root || !component) return true;
    component->setPosition(engine::Vec2(0, -30));
    root->addChild(component, 10);
    // unlock_btn belongs to the component, so it is wired after the component has joined the
    // window's tree.
    wireButton("unlock_btn");
    if (auto* gold =
            dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(component, "fnt_goldNum")))
        gold->setString("30000");
    if (auto* hint = dynamic_cast<engine::ui::Text*>(seekNodeByName(component, "txt_1")))
        hint->setString(GBKToUTF8("unlockHint"));
    return true;
}

void PopUnlockHint::ClickButtonResponse(engine::Node* button) {
    if (!button || isClosed()) return;
    const std::string& name = button->getName();
    if (name == "unlock_btn") {
        unlockHero(kHintHero);
        UserData::getInstance()->saveSoon();
        closePopWin(true);
    } else if (name == "close_btn") {
        closePopWin(true);
    }
}
