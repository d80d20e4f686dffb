#pragma once
// The settings window: music and sound switches as two pairs of check boxes that always show
// opposite states, and buttons that depend on where it was opened (continue or leave in a
// battle; about and quit elsewhere).

#include "common/SceneDef.h"
#include "engine/ui/CheckBox.h"
#include "ui/BaseUI.h"

class PopSetting : public BaseUI {
  public:
    static PopSetting* create(SceneDef def) { return engine::makeAutoreleased<PopSetting>(def); }
    bool init(SceneDef def);

    // Shows the switch on the pair and turns the music (effects) on or off.
    void switchMusicState(bool on);
    void switchSoundState(bool on);
    // Battle: continue and leave; elsewhere: about and quit.
    void setUIBySceneDef();
    void mCheckBoxListener(engine::Ref* sender, engine::ui::CheckBoxEventType type);
    void sCheckBoxListener(engine::Ref* sender, engine::ui::CheckBoxEventType type);

    void ClickButtonResponse(engine::Node* button) override;

  protected:
    PopSetting() = default;
    ENGINE_CREATABLE;

  private:
    SceneDef def_ = MAIN;
    engine::ui::CheckBox* musicOn_ = nullptr;
    engine::ui::CheckBox* musicOff_ = nullptr;
    engine::ui::CheckBox* soundOn_ = nullptr;
    engine::ui::CheckBox* soundOff_ = nullptr;
};
