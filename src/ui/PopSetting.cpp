/*
 * Keeps two on/off switches, each drawn as a pair of check boxes, in step with SoundMgr. init()
 * looks the boxes up, hooks their listeners and then pushes the current SoundMgr flags through the
 * same switch methods that a press uses. A press goes from a box to its listener, through
 * switchFor() to a single on/off value, and from there to both boxes and the sound manager.
 */
#include "ui/PopSetting.h"

#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

namespace {

// A box of a pair that became selected turns its switch to its own side; one that became
// unselected, to the other side.
bool switchFor(engine::Ref* sender, engine::ui::CheckBox* openBox,
               engine::ui::CheckBoxEventType type) {
    const bool isOpenBox = sender == openBox;
    const bool selected = type == engine::ui::CheckBoxEventType::Selected;
    // Unselecting the open box compares true with false and gives off; unselecting the close box
    // compares false with false and gives on. A press on a box that was already selected therefore
    // flips the switch instead of leaving the pair blank.
    return isOpenBox == selected;
}

}  // namespace

bool PopSetting::init(SceneDef def) {
    if (!BaseUI::init()) return false;
    def_ = def;
    initWidget("PopSettig", 2);
    openPopWin();
    popWinAction();
    for (const char* name : {"close_btn", "btn_define", "exit_btn", "continue_btn", "quitOut_btn"})
        wireButton(name);
    // A node that is absent or of another type gives null here, so the code below tests each box
    // before using it.
    musicOn_ = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("openCheckBox_1"));
    musicOff_ = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("closeCheckBox_1"));
    soundOn_ = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("openCheckBox_2"));
    soundOff_ = dynamic_cast<engine::ui::CheckBox*>(getNodeByName("closeCheckBox_2"));
    for (engine::ui::CheckBox* box : {musicOn_, musicOff_})
        if (box)
            box->addEventListener([this](engine::Ref* s, engine::ui::CheckBoxEventType t) {
                mCheckBoxListener(s, t);
            });
    for (engine::ui::CheckBox* box : {soundOn_, soundOff_})
        if (box)
            box->addEventListener([this](engine::Ref* s, engine::ui::CheckBoxEventType t) {
                sCheckBoxListener(s, t);
            });
    // Showing the switches as they are: music that is off stays silent.
    switchMusicState(SoundMgr::bgMusicEnabled);
    switchSoundState(SoundMgr::soundEnabled);
    setUIBySceneDef();
    return true;
}

void PopSetting::switchMusicState(bool on) {
    // Both boxes are set on each change, not just the pressed one, which keeps the pair opposite.
    if (musicOn_) musicOn_->setSelected(on);
    if (musicOff_) musicOff_->setSelected(!on);
    SoundMgr::switchMusic(on);
}

void PopSetting::switchSoundState(bool on) {
    if (soundOn_) soundOn_->setSelected(on);
    if (soundOff_) soundOff_->setSelected(!on);
    SoundMgr::switchSound(on);
}

void PopSetting::setUIBySceneDef() {
    // Every scene other than BATTLE gets the second set of buttons. All of them are wired in
    // init(), so visibility alone decides which can be used.
    const bool battle = def_ == BATTLE;
    setVisible("exit_btn", battle);
    setVisible("continue_btn", battle);
    setVisible("btn_define", !battle);
    setVisible("quitOut_btn", !battle);
}

void PopSetting::mCheckBoxListener(engine::Ref* sender, engine::ui::CheckBoxEventType type) {
    switchMusicState(switchFor(sender, musicOn_, type));
}

void PopSetting::sCheckBoxListener(engine::Ref* sender, engine::ui::CheckBoxEventType type) {
    switchSoundState(switchFor(sender, soundOn_, type));
}

void PopSetting::ClickButtonResponse(engine::Node* button) {
    if (isClosed() || !button) return;
    const std::string& name = button->getName();
    if (name == "close_btn" || name == "continue_btn") {
        closePopWin(true);
    } else if (name == "exit_btn") {
        SceneLoader::loadScene(MAIN, engine::Value());
    } else if (name == "btn_define") {
        PublicPopWin::showAbout();
        closePopWin(true);
    } else if (name == "quitOut_btn") {
        PublicPopWin::showQuitGame();
    }
}
