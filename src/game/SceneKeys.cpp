// The battle's keys and game pad: steering as a drag would, and the HUD's buttons pressed as
// a tap would press them.

#include "engine/event/KeyCode.h"
#include "engine/ui/Widget.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "game/BattleWindows.h"

namespace game {

namespace {

using engine::KeyCode;

// The skill type a key presses: 1 and 2 the small skills, 3 the big one; 0 for none.
int skillTypeOf(KeyCode code) {
    switch (code) {
        case KeyCode::J:
        case KeyCode::PadX:
            return 1;
        case KeyCode::K:
        case KeyCode::PadY:
            return 2;
        case KeyCode::L:
        case KeyCode::Space:
        case KeyCode::PadA:
            return 3;
        default:
            return 0;
    }
}

}  // namespace

void Scene::onKeyPressed(KeyCode code) {
    steering.key(code, true);
    // A is the pad's answer to a window (its default button) while one is open.
    if (code == KeyCode::PadA && BattleWindows::get().anyOpen()) return;
    if (const int type = skillTypeOf(code)) {
        pressSkillButton(type);
        return;
    }
    if (code == KeyCode::P || code == KeyCode::PadStart) pressPauseButton();
}

void Scene::steerByKeys(float dt) {
    if (finishState >= 1 || pauseCount >= 1 || !hero || hero->fullScreenStrike) return;
    const engine::Vec2 delta = steering.delta(dt);
    if (delta.x != 0 || delta.y != 0) hero->move(delta);
}

bool Scene::pressSkillButton(int type) {
    const char* names[] = {"skill1_btn", "skill2_btn", "bigSkill_btn"};
    if (type < 1 || type > 3) return false;
    auto* button = dynamic_cast<engine::ui::Widget*>(hudNode(names[type - 1]));
    // A button waiting for its cool-down takes no taps, nor keys; one without a skill neither.
    if (!button || !button->isTouchEnabled() || skillButtons.count(button->getTag()) == 0)
        return false;
    if (type == 3) {
        onTouchBase(button, engine::ui::TouchEventType::Ended);
    } else {
        onTouchSkill(button, engine::ui::TouchEventType::Began);
        onTouchSkill(button, engine::ui::TouchEventType::Ended);
    }
    return true;
}

bool Scene::pressPauseButton() {
    if (finishState >= 1 || pauseCount >= 1) return false;
    auto* button = dynamic_cast<engine::ui::Widget*>(hudNode("stop_btn"));
    if (!button) return false;
    onTouchPause(button, engine::ui::TouchEventType::Began);
    onTouchPause(button, engine::ui::TouchEventType::Ended);
    return true;
}

}  // namespace game
