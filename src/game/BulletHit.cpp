/*
 * Shows a projectile's hit effect and plays its sounds. The record's effect number selects both
 * the first sound and the animation file; a missing record or the number 0 ends the call before
 * either.
 */
#include "game/BulletHit.h"

#include <string>

#include "common/ResCSB.h"
#include "engine/io/Files.h"
#include "engine/scene/Node.h"
#include "game/Scene.h"
#include "sound/SoundMgr.h"

namespace game {

void BulletHit::showHitEffect(Model* /*target*/, const engine::Vec2& position) {
    if (!record_ || record_->hitEffects == 0) return;
    const std::string name = "hit_effect_" + std::to_string(record_->hitEffects);
    // "hit_effect_2" gives the sound "sfxfect_2".
    SoundMgr::playSound("sfx" + name.substr(6), false);
    const std::string path = "res/hit_effect/" + name + ".csb";
    // The first sound has already played by now. Without the file, a scene or its effects layer,
    // the animation and the second sound are left out.
    if (!engine::Files::instance().exists(path)) return;
    Scene* scene = Scene::_instance;
    if (!scene || !scene->effectsLayer) return;
    ResCSB* effect = Res::createWithCSB(path);
    if (!effect) return;
    effect->getNode()->setPosition(position);
    scene->effectsLayer->addChild(effect->getNode(), 999);
    effect->playOnceThenRemove();
    SoundMgr::playSound("bullet_hit_" + std::to_string(record_->audioId), false);
}

}  // namespace game
