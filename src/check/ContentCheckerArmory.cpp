// The content of the artifact and badge screens: their layouts with every node the code looks
// up (of the kind it casts to) and their timelines, the EP counter, the badge-board
// animations, the level prefix dictionary, the tutorial's targets on the badge screen, five
// artifact rows, a badge node for every hero, group and level, and the pictures, texts and
// sounds the two screens use.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using engine::LayoutNodeData;
using K = engine::LayoutNodeKind;

namespace {

using Need = ContentChecker::LayoutNeed;

// One screen's expectations. The path is used both to load the layout and to name it in reports,
// and rootIsScene switches on the test that the root node is called "Scene".
struct ScreenLayout {
    std::string path;
    bool rootIsScene;
    std::vector<Need> nodes;
};

// An empty kind list names no kind, so entries using it carry just a name and a parent. These
// lists are built during static initialisation, so armoryLayouts must not be called from another
// file's static initialiser.
const std::vector<K> kAny = {};
const std::vector<K> kButton = {K::Button};
const std::vector<K> kLabel = {K::Text, K::BitmapText};
const std::vector<K> kBitmap = {K::BitmapText};
const std::vector<K> kPicture = {K::Sprite, K::ImageView};

// Each count serves two checks: kGroups numbers the layout's badge nodes and the table lookups,
// and kArtifactButtons numbers the weapon buttons and sets the smallest accepted artifact table.
// Changing one moves both checks together.
constexpr int kGroups = 5;
constexpr int kBadgeLevels = 5;
constexpr int kArtifactButtons = 5;

// Builds the three layouts afresh on each call and returns them by value. Every node entry holds a
// name, the accepted kinds and the name of the node it sits under, with "" where no parent is
// given.
std::vector<ScreenLayout> armoryLayouts() {
    ScreenLayout weapon{"blazewingUI/PopWeapon.csb", true, {}};
    // Names count from 1. For i = 2 this adds "weaponBtn_2" and, with that button as parent,
    // "currentChoose", "container_equHero", "cntNode" and "star1" to "star5": nine entries a
    // button, 45 in all.
    for (int i = 1; i <= kArtifactButtons; ++i) {
        const std::string button = "weaponBtn_" + std::to_string(i);
        weapon.nodes.push_back({button, kButton, ""});
        weapon.nodes.push_back({"currentChoose", kAny, button});
        weapon.nodes.push_back({"container_equHero", kPicture, button});
        weapon.nodes.push_back({"cntNode", kAny, button});
        for (int j = 1; j <= 5; ++j)
            weapon.nodes.push_back({"star" + std::to_string(j), kAny, button});
    }
    weapon.nodes.push_back({"roleBase", kAny, ""});
    for (const char* label :
         {"txt_name", "txt_fightForce", "txt_level", "txt_attack", "txt_attackUp", "txt_active",
          "txt_activezhuanShu", "txt_activeNum", "txt_equLevel", "txt_attackAddition"})
        weapon.nodes.push_back({label, kLabel, "roleBase"});
    for (const char* picture : {"container_rolePicEqu", "container_rolePic", "label_purple"})
        weapon.nodes.push_back({picture, kPicture, "roleBase"});
    weapon.nodes.push_back({"upArrow", kAny, "roleBase"});
    // The star names repeat those under the five buttons. The parent "roleBase" is what makes
    // these separate requirements.
    for (int j = 1; j <= 5; ++j)
        weapon.nodes.push_back({"star" + std::to_string(j), kAny, "roleBase"});
    for (const char* button : {"equip_btn", "upgrade_btn", "buy_btn", "back_btn"})
        weapon.nodes.push_back({button, kButton, ""});
    weapon.nodes.push_back({"font_equiped", kAny, "equip_btn"});
    weapon.nodes.push_back({"font_equip", kAny, "equip_btn"});
    weapon.nodes.push_back({"cntNode", kAny, "equip_btn"});
    // "fntTxt_stoneCnt" is needed under both "upgrade_btn" and "buy_btn", and "cntNode" under
    // several buttons. Dropping the parent would let one node stand in for another.
    weapon.nodes.push_back({"fntTxt_stoneCnt", kLabel, "upgrade_btn"});
    weapon.nodes.push_back({"cntNode", kAny, "upgrade_btn"});
    weapon.nodes.push_back({"fntTxt_stoneCnt", kLabel, "buy_btn"});

    ScreenLayout badge{"blazewingUI/PopBadge.csb", true, {}};
    // Each group adds eight entries. For n = "3" they are "badge_3", "btn_3" with three nodes
    // inside it, and "proBase_3" with two inside it.
    for (int i = 1; i <= kGroups; ++i) {
        const std::string n = std::to_string(i);
        badge.nodes.push_back({"badge_" + n, kAny, ""});
        badge.nodes.push_back({"btn_" + n, kButton, ""});
        badge.nodes.push_back({"HuiZhan_shine", kAny, "btn_" + n});
        // The level must be a bitmap text, while "txt_proNum" below may be either kind of text.
        // Widening this to kLabel would accept a kind that the list now rules out.
        badge.nodes.push_back({"fntTxt_level", kBitmap, "btn_" + n});
        badge.nodes.push_back({"cntNode", kAny, "btn_" + n});
        badge.nodes.push_back({"proBase_" + n, kAny, ""});
        badge.nodes.push_back({"arrow", kAny, "proBase_" + n});
        badge.nodes.push_back({"txt_proNum", kLabel, "proBase_" + n});
    }
    for (const char* button : {"strength_btn", "add_btn", "unlock_btn", "back_btn"})
        badge.nodes.push_back({button, kButton, ""});
    badge.nodes.push_back({"container_chips", kPicture, "strength_btn"});
    badge.nodes.push_back({"fntTxt_chipsCnt", kLabel, "strength_btn"});
    badge.nodes.push_back({"cntNode", kAny, "strength_btn"});
    badge.nodes.push_back({"container_res", kPicture, ""});
    badge.nodes.push_back({"fntTxt_resCnt", kBitmap, ""});
    for (const char* node : {"fillBase", "font_fill", "font_unlock", "lockPic", "unlockTips"})
        badge.nodes.push_back({node, kAny, ""});

    // The counter is a component and not a full screen, so its root may have any name. Its nodes
    // are asked for inside "res_chips".
    ScreenLayout chips{"blazewingUI/Chips_res.csb",
                       false,
                       {{"res_chips", kAny, ""},
                        {"goldNum", kLabel, "res_chips"},
                        {"add_btn", kButton, "res_chips"}}};
    return {weapon, badge, chips};
}

}  // namespace

// Works in passes: the fixed layouts, then files and badge nodes for each hero, then the artifact
// table, then texts and sounds. A layout that fails to load is skipped and the later passes still
// run.
void ContentChecker::checkArmoryContent(const Sys& sys) {
    for (const ScreenLayout& l : armoryLayouts()) {
        auto data = loadScreenLayout(l.path);
        // Everything below dereferences data, so a layout that did not load must leave the loop
        // here.
        if (!data) continue;
        if (l.rootIsScene && data->root.name != "Scene")
            report(l.path, "-", "layout root is not named \"Scene\"");
        // The screens play their own timeline once, the counter in a loop.
        requireFrames(l.path, *data);
        requireNodes(l.path, *data, l.nodes);
        // This compares the whole path with the literal in armoryLayouts. If the layout is renamed
        // there and not here, the tutorial checks stop running without any report.
        if (l.path == "blazewingUI/PopBadge.csb") {
            // The tutorial frames these by name from the screen: each needs a tag, and the
            // second-weapon window's "buy_btn" must be the first of its name.
            for (const char* target : {"unlock_btn", "back_btn"}) {
                // Both targets are also in the badge node list, so a missing one is passed over
                // here and left to requireNodes. A tag that is absent and a tag of 0 count the
                // same, through value_or(0).
                const LayoutNodeData* node = data->root.findNamed(target);
                if (node && node->tag.value_or(0) == 0)
                    report(l.path, target, "tutorial target has no tag");
            }
            // The test is reversed here: finding the node is the error. The name must not occur
            // anywhere in this layout's tree, at whatever depth.
            if (data->root.findNamed("buy_btn"))
                report(l.path, "buy_btn", "would hide the second-weapon window's tutorial target");
        }
    }

    // File names come from the hero's id, so hero 3 needs "proRole_3.csb" and "chips_3.png". A new
    // hero in the table brings these requirements with it and needs no change here.
    for (const Sys::Hero* hero : sys.getHeroList()) {
        const std::string animation = "blazewingUI/proRole_" + std::to_string(hero->id) + ".csb";
        requireFile("badge screen", hero->id, "animation", animation);
        const std::string chips = "blazewingUI/Common/chips_" + std::to_string(hero->id) + ".png";
        requireFile("badge screen", hero->id, "picture", chips);
        // Groups and levels count from 1, giving 5 x 5 = 25 lookups a hero. Each absent pair gets
        // its own report, so a hero with no badge data yields 25 lines.
        for (int group = 1; group <= kGroups; ++group)
            for (int level = 1; level <= kBadgeLevels; ++level)
                if (!sys.getWarpatternNodeByHero(hero->id, group, level))
                    report("data/sys_wenzhangs.xml", hero->id,
                           "no badge node for group " + std::to_string(group) + " level " +
                               std::to_string(level));
    }

    const auto& artifacts = sys.getArtifactList();
    // A longer table passes; a table of three is reported with "the table has 3". The word "five"
    // in the message is fixed text and does not follow kArtifactButtons.
    if (static_cast<int>(artifacts.size()) < kArtifactButtons)
        report("data/sys_artifacts.xml", "-",
               "the artifact screen lists five artifacts; the table has " +
                   std::to_string(artifacts.size()));
    // Covers the whole table, not just the first five rows. The frame picture follows the
    // artifact's quality and the head picture its proper value, so quality 2 with proper 4 needs
    // "quality_2.png" and "hero_4.png".
    for (const Sys::Artifact* artifact : artifacts) {
        const std::string quality =
            "blazewingUI/PopWeapon/quality_" + std::to_string(artifact->quality) + ".png";
        requireFile("data/sys_artifacts.xml", artifact->id, "picture", quality);
        const std::string head = "ui/hero/hero_" + std::to_string(artifact->proper) + ".png";
        requireFile("data/sys_artifacts.xml", artifact->id, "picture", head);
    }

    requireTexts("zifu/zifu.plist", {"lv"}, "the badge levels need it");
    requireTexts("data/text.plist",
                 {"fighting", "equip", "unequipped", "activate", "unactivate", "atkBuff",
                  "equipHint", "hint_11", "TiShiWeapon", "strengthenSuccess"},
                 "the artifact and badge screens need it");
    requireSounds("armory", {"levelup", "common_button", "light_Runes"});
}
