// The battle actors' share of the content check: what a hero, artifact or monster shows around
// its body, how it dies, and the hit effects and sounds of its shots.

#include <algorithm>
#include <set>
#include <string>

#include "check/ContentChecker.h"
#include "data/Sys.h"
#include "engine/layout/LayoutData.h"

namespace {

std::string str(int v) {
    return std::to_string(v);
}

// These words open the problem texts and are also passed to requireFile as the kind, so changing
// one changes the reported lines.
const std::string kLayout = "layout", kImage = "image", kSound = "sound";

bool isSprite(const engine::LayoutNodeData& n) {
    return n.kind == engine::LayoutNodeKind::Sprite;
}

// An event at a frame past the end of the timeline never fires.
bool firesEvent(const engine::LayoutFileData& data, const std::string& name) {
    // The last frame itself still counts: with endFrame 40, an event at frame 40 is accepted and
    // one at frame 41 is not.
    const engine::TimelineData& t = *data.timeline;
    return std::any_of(t.events.begin(), t.events.end(), [&](const engine::FrameEventData& e) {
        return e.name == name && e.frame <= t.endFrame;
    });
}

// The sound a hit effect plays: "sfx" and the effect's name without "hit_e".
std::string hitEffectSound(int number) {
    const std::string name = "hit_effect_" + str(number);
    return "sfx" + name.substr(6);
}

}  // namespace

// Looks at the exact path below the root, without trying the search paths. The existence test
// comes first so that a missing file and an unparsable one get different texts. A null result has
// already been reported, so callers only skip their further checks.
const engine::LayoutFileData* ContentChecker::requireLayout(Context& c, const std::string& file,
                                                            int record, const std::string& path) {
    if (!fileExists(path)) {
        report(file, record, kLayout + " " + path + " is missing");
        return nullptr;
    }
    const engine::LayoutFileData* data = layoutAt(c, path);
    if (!data) report(file, record, kLayout + " " + path + " cannot be parsed");
    return data;
}

void ContentChecker::checkActorContent(Context& c, const Sys& s) {
    checkActorBodies(c, s);
    checkMonsterExtras(c, s);
    checkHitEffects(c, s);
}

// Hits flash the sprites directly below a body's root; a body without one shows no hit.
bool ContentChecker::hasSpriteChild(Context& c, const std::string& path,
                                    const engine::LayoutFileData& data) {
    // Only direct children count; a sprite deeper in the tree does not help, because the flash
    // does not reach it.
    for (const engine::LayoutNodeData& child : data.root.children) {
        if (isSprite(child)) return true;
        // A nested file is built in place of its node: its root may be the sprite.
        if (child.kind != engine::LayoutNodeKind::File) continue;
        const std::string name = child.getString(engine::LayoutProp::File);
        const auto slash = path.rfind('/');
        // The including file's folder is tried first. For path "res/model_hero_3.csb" and name
        // "body.csb", substr keeps "res/" and gives "res/body.csb"; only if that does not exist is
        // "body.csb" resolved by itself.
        std::string found = slash == std::string::npos ? name : path.substr(0, slash + 1) + name;
        if (!fileExists(found)) found = resolve(name);
        const engine::LayoutFileData* nested = found.empty() ? nullptr : layoutAt(c, found);
        // A nested file that is not found or cannot be parsed is not reported here; it just does
        // not count, and a later child can still satisfy the check. Only the nested root's own
        // kind is tested, so a sprite below that root is not enough.
        if (nested && isSprite(nested->root)) return true;
    }
    return false;
}

void ContentChecker::checkActorBodies(Context& c, const Sys& s) {
    // The sprite check runs only on a parsed layout, so a missing body yields one problem, not
    // two. Paths are built from the model number while problems name the record's id, so records
    // sharing a broken model are each reported.
    auto body = [&](const std::string& file, int record, const std::string& path) {
        const engine::LayoutFileData* data = requireLayout(c, file, record, path);
        if (data && !hasSpriteChild(c, path, *data))
            report(file, record, kLayout + " " + path + " has no sprite child");
    };
    for (const Sys::Hero* h : s.getHeroList())
        body("sys_heros.xml", h->id, "res/model_hero_" + str(h->model) + ".csb");
    for (const Sys::Monster* m : s.getMonsterList())
        body("sys_monsters.xml", m->id, "res/model_monster_" + str(m->model) + ".csb");
    for (const Sys::Artifact* a : s.getArtifactList())
        body("sys_artifacts.xml", a->id, "res/model_shenqi/model_shenqi_" + str(a->model) + ".csb");
}

void ContentChecker::checkMonsterExtras(Context& c, const Sys& s) {
    const std::string f = "sys_monsters.xml";
    // Gathered from all maps before the monsters are walked. Being named as a map's boss is
    // independent of monsterType: a type 1 monster that a map names needs the two pictures at the
    // end of the loop, but no explosion.
    std::set<int> bosses;
    for (const Sys::Map* m : s.getAllMaps()) bosses.insert(m->bossId);

    for (const Sys::Monster* m : s.getMonsterList()) {
        // Types 2 and 3 need an extra layout, an explosion and its sound, with type 3 taking the
        // boss set; other types skip the whole block.
        if (m->monsterType == 2 || m->monsterType == 3) {
            const bool boss = m->monsterType == 3;
            requireLayout(
                c, f, m->id,
                boss ? "res/model_monster_boss_boss.csb" : "res/model_monster_boss_jy.csb");
            // The monster is removed at the explosion's "disappear", not before.
            const std::string blast = boss ? "res/baoza_02.csb" : "res/baoza_01.csb";
            if (const engine::LayoutFileData* data = requireLayout(c, f, m->id, blast)) {
                if (!firesEvent(*data, "disappear"))
                    report(f, m->id,
                           kLayout + " " + blast + " never fires the frame event disappear");
            }
            requireFile(
                f, m->id, kSound,
                std::string("sound/") + (boss ? "baoza_02sound" : "baoza_01sound") + ".ogg");
        }
        // Any value other than 0 asks for both pictures, a negative one included.
        if (m->hpSegCnt != 0) {
            requireFile(f, m->id, kImage, "ui/monsterHp_bg.png");
            requireFile(f, m->id, kImage, "ui/monsterHp.png");
        }
        if (bosses.count(m->id)) {
            requireFile(f, m->id, kImage, "blazewingUI/LollipopExchange/lollipop.png");
            requireFile(f, m->id, kImage, "blazewingUI/MedalRoulette/medal.png");
        }
    }
}

void ContentChecker::checkHitEffects(Context& c, const Sys& s) {
    for (const Sys::RemoteAttack* r : s.getRangedAttackList()) {
        const std::string f = "sys_rangedattacks.xml";
        if (!r->model.empty()) {
            // The model name goes through the search paths. A name found nowhere passes silently
            // at this point; only a file that is found but does not parse is reported.
            const std::string found = resolve(r->model + ".csb");
            if (!found.empty() && !layoutAt(c, found))
                report(f, r->id, kLayout + " " + r->model + ".csb cannot be parsed");
        }
        // Zero or less means no hit effect to check. A value of 4 asks for
        // "res/hit_effect/hit_effect_4.csb" and for the matching sound.
        if (r->hitEffects > 0) {
            requireLayout(c, f, r->id, "res/hit_effect/hit_effect_" + str(r->hitEffects) + ".csb");
            requireFile(f, r->id, kSound, "sound/" + hitEffectSound(r->hitEffects) + ".ogg");
        }
    }
    for (const Sys::ActionSeg* g : s.getActionSegList()) {
        const std::string f = "sys_actionsegs.xml";
        // A target hit by the segment shows its hurt effect; none named means effect 1.
        const std::string hurt = g->playTargetHurtEffect.empty() ? "1" : g->playTargetHurtEffect;
        requireLayout(c, f, g->id, "res/hit_effect/hit_effect_" + hurt + ".csb");
        // Unlike the ranged attack's model, this name is taken directly below "res/", so a file
        // reachable only through a search path is reported as missing.
        if (!g->effect.empty()) requireLayout(c, f, g->id, "res/" + g->effect + ".csb");
    }
    for (const Sys::Buff* b : s.getBuffList()) {
        if (b->effectLayout.empty()) continue;
        // Handled like a ranged attack's model: resolved through the search paths, and reported
        // only when the file found cannot be parsed.
        const std::string found = resolve(b->effectLayout + ".csb");
        if (!found.empty() && !layoutAt(c, found))
            report("sys_buffs.xml", b->id,
                   kLayout + " " + b->effectLayout + ".csb cannot be parsed");
    }
}
