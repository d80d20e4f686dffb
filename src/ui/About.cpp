/*
 * Loads the PopAboutUs layout, fills two of its texts from a plist and closes on either button;
 * initWidget has to come first, since buttons and texts are found by name in the loaded layout.
 */
#include "ui/About.h"

#include "engine/io/Plist.h"

bool About::init() {
    if (!BaseUI::init()) return false;
    initWidget("PopAboutUs", 2);
    setDefaultButtons({"btn_define"});
    openPopWin();
    popWinAction();
    wireButton("btn_define");
    wireButton("close_btn");
    engine::ValueMap about = engine::plist::readMap("about/about.plist");
    setTextValue("gName", about["game_name"].asString());
    setTextValue("gVersion", about["game_version"].asString());
    return true;
}

void About::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    if (button->getName() == "btn_define" || button->getName() == "close_btn") closePopWin(true);
}
