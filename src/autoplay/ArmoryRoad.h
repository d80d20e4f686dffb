#pragma once
// The pilot on the artifact and badge screens.
//
// In the tutorial, on the badge screen: "unlock_btn" (step 4030), the second-weapon window's
// "buy_btn" (4040) and "back_btn" (4050).
// A veteran (tutorial finished, the selected hero owned, more than six normal levels with
// progress) visits both screens once from the hub ("btn_weapon", then "btn_heXin"): on the
// artifact screen it buys the first artifact of the table it lacks, upgrades it once, equips it
// on the carousel's hero and goes back; on the badge screen it presses "btn_1",
// "strength_btn" and "back_btn". Any other window over these screens is closed.

#include "autoplay/Pilot.h"

class BaseUI;
class RunesScene;
class WeaponScene;

namespace autoplay {

class ArmoryRoad : public Road {
  public:
    bool act(Pilot& pilot, float dt) override;

    // Seconds between two taps on the same screen, for its animations to finish.
    static constexpr float kTapGap = 1.0f;

    static bool isVeteran();

  private:
    bool onHub(Pilot& pilot, BaseUI* hub, float dt);
    bool onWeapon(Pilot& pilot, WeaponScene* screen, float dt);
    bool onRunes(Pilot& pilot, RunesScene* screen, float dt);
    bool onWindow(Pilot& pilot, BaseUI* win, float dt);
    // Taps `target` where a player would: its middle, or inside the tutorial's frame when one
    // is shown over `screen`. False when the target is missing or hidden.
    static bool tapFramed(Pilot& pilot, BaseUI* screen, engine::Node* target);
    // Counts the look at the screen or window; true once the pilot may tap now.
    bool ready(const void* shown, float dt);
    void tapped() { sinceTap_ = 0; }

    const void* shown_ = nullptr;  // compared only
    float shownFor_ = 0;
    float sinceTap_ = 0;
    bool weaponDone_ = false;
    bool runesDone_ = false;
    // The artifact screen's visit: the artifact bought and whether it was upgraded.
    int target_ = 0;
    bool upgraded_ = false;
    // The badge screen's visit: how far along "btn_1", "strength_btn", back.
    int badgeStep_ = 0;
};

}  // namespace autoplay
