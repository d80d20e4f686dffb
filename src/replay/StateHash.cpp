/*
 * Folds game state into 64-bit fingerprints, so two runs can be compared by a single number. The
 * battle hash reads fields straight from the running scene, while the profile hash serializes the
 * profile's value map after masking its identity fields. FNV-1a depends on order, so adding,
 * dropping or reordering an add changes the result for the same state.
 */
#include "replay/StateHash.h"

#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "game/Hero.h"
#include "game/LaserAttack.h"
#include "game/RangedAttack.h"
#include "game/Scene.h"
#include "game/Session.h"
#include "game/TrackAttack.h"
#include "player/UserData.h"

namespace replay {

namespace {

// An empty uid or ukey is left empty, so a profile without an identity still differs from one that
// has it.
void hideIdentity(engine::ValueMap& root) {
    for (const auto& [key, placeholder] :
         {std::pair{"uid", kUidPlaceholder}, std::pair{"ukey", kUkeyPlaceholder}}) {
        auto found = root.find(key);
        if (found != root.end() && !found->second.asString().empty()) found->second = placeholder;
    }
}

}  // namespace

void Fnv64::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ bytes[i]) * 1099511628211ull;
}

uint64_t battleStateHash() {
    game::Scene* battle = game::Scene::getInstance();
    if (!battle || !battle->hero) return 0;
    Fnv64 f;
    game::Hero* hero = battle->hero;
    f.add(hero->hp);
    f.add(hero->getPositionX());
    f.add(hero->getPositionY());
    for (game::Model* m : battle->monsters) {
        f.add(m->hp);
        f.add(m->getPositionX());
        f.add(m->getPositionY());
    }
    // Only the number of shots is hashed; other nodes on the layer are skipped by type.
    int shots = 0;
    if (battle->actorLayer) {
        for (engine::Node* n : battle->actorLayer->getChildren())
            if (dynamic_cast<game::RangedAttack*>(n) || dynamic_cast<game::TrackAttack*>(n) ||
                dynamic_cast<game::LaserAttack*>(n))
                ++shots;
    }
    f.add(shots);
    // Without a session a 0 is fed instead of nothing, so the values that follow keep their place
    // in the sequence.
    f.add(game::Session::getInstance() ? game::Session::getInstance()->contHit : 0);
    f.add(battle->waveIndex);
    f.add(battle->finishState);
    return f.value();
}

uint64_t profileStateHash(int scene) {
    Fnv64 f;
    f.add(scene);
    if (UserData* profile = UserData::peekInstance()) {
        engine::ValueMap root = profile->toValueMap();
        hideIdentity(root);
        // The integrity hash covers the real uid and ukey.
        root.erase("hash");
        f.add(engine::plist::serialize(engine::Value(std::move(root))));
    }
    return f.value();
}

std::string withPlaceholderIdentity(const std::string& saveText) {
    engine::Value root;
    // Text that does not parse to a map goes back unchanged rather than as an empty profile.
    if (!engine::plist::parse(saveText, root) || !root.isMap()) return saveText;
    hideIdentity(root.asMap());
    return engine::plist::serialize(root);
}

}  // namespace replay
