// The content of the battle screen that no data record names: the HUD layout and the nodes
// the battle and the tutorial find in it, the fixed animations and their lengths and events,
// the pick-up collection effects, the particle trails, the menu landscape, the overlay picture
// and the battle's sounds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

// The path used for loading. Reports about nodes inside this layout use the bare file name held in
// hudFile instead.
const char* const kHud = "blazewingUI/fightUIScene.csb";

// Returns null if the file cannot be opened, and otherwise whatever the parser returns. The stream
// is binary so that no newline translation changes the bytes, and an empty file reaches the parser
// as an empty string.
std::shared_ptr<const engine::LayoutFileData> parseAt(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return engine::parseLayoutFile(text.str(), path.string(), 0);
}

// Looks at direct children and takes the first match, so a node nested deeper does not count. The
// result points into the parent's tree and is valid only while the loaded layout is held.
const LayoutNodeData* child(const LayoutNodeData& parent, const std::string& name) {
    for (const LayoutNodeData& c : parent.children)
        if (c.name == name) return &c;
    return nullptr;
}

// Depth-first, the node itself first, as the game finds its widgets.
const LayoutNodeData* seek(const LayoutNodeData& node, const std::string& name) {
    return node.findNamed(name);
}

// Sprites are not widgets, so a sprite fails Want::Widget. A kind added to the enumeration later
// falls to the default and is treated as no widget until it is listed here.
bool isWidget(LayoutNodeKind k) {
    switch (k) {
        case LayoutNodeKind::Button:
        case LayoutNodeKind::ImageView:
        case LayoutNodeKind::Text:
        case LayoutNodeKind::BitmapText:
        case LayoutNodeKind::LoadingBar:
        case LayoutNodeKind::CheckBox:
        case LayoutNodeKind::ScrollView:
        case LayoutNodeKind::Panel:
        case LayoutNodeKind::TextInput:
            return true;
        default:
            return false;
    }
}

// Wording for mismatch reports. Kinds without a case of their own are grouped: a panel or a scroll
// view reads "widget", and what isWidget refuses reads "plain node".
const char* kindName(LayoutNodeKind k) {
    switch (k) {
        case LayoutNodeKind::Sprite:
            return "sprite";
        case LayoutNodeKind::Button:
            return "button";
        case LayoutNodeKind::Text:
            return "text";
        case LayoutNodeKind::BitmapText:
            return "bitmap text";
        case LayoutNodeKind::LoadingBar:
            return "loading bar";
        default:
            return isWidget(k) ? "widget" : "plain node";
    }
}

// What a node must be; Any takes every kind, Widget any widget.
enum class Want { Any, Widget, Sprite, Button, Text, BitmapText, LoadingBar };

// Want::Widget is the broad case and also takes buttons, texts, bitmap texts and loading bars; the
// cases after it accept exactly one kind.
bool fits(Want want, LayoutNodeKind k) {
    switch (want) {
        case Want::Any:
            return true;
        case Want::Widget:
            return isWidget(k);
        case Want::Sprite:
            return k == LayoutNodeKind::Sprite;
        case Want::Button:
            return k == LayoutNodeKind::Button;
        case Want::Text:
            return k == LayoutNodeKind::Text;
        case Want::BitmapText:
            return k == LayoutNodeKind::BitmapText;
        case Want::LoadingBar:
            return k == LayoutNodeKind::LoadingBar;
    }
    // Reached only by a value outside the enumeration. Having no default above lets a compiler
    // warn when a new Want has no case.
    return false;
}

// The default covers Want::Any, which fits every kind and so never reaches a mismatch report.
const char* wantName(Want want) {
    switch (want) {
        case Want::Widget:
            return "a widget";
        case Want::Sprite:
            return "a sprite";
        case Want::Button:
            return "a button";
        case Want::Text:
            return "a text";
        case Want::BitmapText:
            return "a bitmap text";
        case Want::LoadingBar:
            return "a loading bar";
        default:
            return "a node";
    }
}

// Returns the first range of that name, or null. The pointer refers into the timeline's own list,
// so the layout must outlive it.
const engine::AnimationInfo* rangeNamed(const engine::TimelineData& t, const std::string& name) {
    for (const engine::AnimationInfo& a : t.ranges)
        if (a.name == name) return &a;
    return nullptr;
}

// Both ends count: with a window of 10 to 20, an event on frame 20 is found and one on frame 21 is
// not. A timeline without events gives false.
bool hasEventIn(const engine::TimelineData& t, const std::string& name, int from, int to) {
    return std::any_of(t.events.begin(), t.events.end(), [&](const engine::FrameEventData& e) {
        return e.name == name && e.frame >= from && e.frame <= to;
    });
}

}  // namespace

void ContentChecker::checkBattleScreen(const Sys& s) {
    const std::string hudFile = "fightUIScene.csb";
    // Tells a missing file from one that does not parse by testing for existence first, and
    // reports either, so callers just skip on null. The return type is spelled out because the
    // nullptr and shared_ptr returns would otherwise deduce different types.
    auto load = [this](const std::string& path) -> std::shared_ptr<const engine::LayoutFileData> {
        if (!fileExists(path)) {
            report(path, "-", "missing layout");
            return nullptr;
        }
        auto data = parseAt(fs::path(root_) / path);
        if (!data) report(path, "-", "layout cannot be parsed");
        return data;
    };

    // The HUD. Groups and the pause button are the root's own children; the tutorial walks
    // "Com_operatieBtn" / "skill2_btn" and / "bigSkill_btn" child by child.
    if (auto hud = load(kHud)) {
        // Reports a missing node or a wrong kind, then hands the node back in both cases. A node
        // of the wrong kind still has its inner nodes checked, while a missing one returns null
        // and ends the checks below it with a single report.
        auto need = [&](const LayoutNodeData* node, const std::string& path, Want want) {
            if (!node) {
                report(hudFile, path, "node is missing");
            } else if (!fits(want, node->kind)) {
                report(hudFile, path,
                       std::string("is a ") + kindName(node->kind) + ", not " + wantName(want));
            }
            return node;
        };
        // This refers into the tree owned by hud, as do the node pointers taken below, so they
        // must stay inside this block.
        const LayoutNodeData& root = hud->root;
        // The group must be a direct child of the root, which child enforces. Its parts are found
        // with seek and may lie at any depth inside the group.
        if (const LayoutNodeData* hero =
                need(child(root, "Com_heroHpTitle"), "Com_heroHpTitle", Want::Any)) {
            // The bar's parent holds the hit-point text.
            need(seek(*hero, "hpTitle"), "Com_heroHpTitle/hpTitle", Want::Widget);
            need(seek(*hero, "fntTxt_hp"), "Com_heroHpTitle/fntTxt_hp", Want::BitmapText);
            need(seek(*hero, "headPic"), "Com_heroHpTitle/headPic", Want::Sprite);
            need(seek(*hero, "titleBase"), "Com_heroHpTitle/titleBase", Want::Any);
        }
        if (const LayoutNodeData* boss =
                need(child(root, "Com_bossHpTitle"), "Com_bossHpTitle", Want::Any)) {
            need(seek(*boss, "bossHpTitle"), "Com_bossHpTitle/bossHpTitle", Want::Widget);
            // The hero group has a "fntTxt_hp" too. Searching from the boss node and not from the
            // root keeps the two apart.
            need(seek(*boss, "fntTxt_hp"), "Com_bossHpTitle/fntTxt_hp", Want::BitmapText);
            need(seek(*boss, "bossHeadPic"), "Com_bossHpTitle/bossHeadPic", Want::Sprite);
        }
        if (const LayoutNodeData* ops =
                need(child(root, "Com_operatieBtn"), "Com_operatieBtn", Want::Any)) {
            for (const std::string name : {"skill1_btn", "skill2_btn", "bigSkill_btn"}) {
                const std::string path = "Com_operatieBtn/" + name;
                // Uses child and not seek, so a button moved into a sub-group is reported as
                // missing even if a deeper search would find it.
                const LayoutNodeData* button = need(child(*ops, name), path, Want::Button);
                if (!button) continue;
                need(seek(*button, "skillPic"), path + "/skillPic", Want::Sprite);
                need(seek(*button, "fntTxt_countTime"), path + "/fntTxt_countTime",
                     Want::BitmapText);
                need(seek(*button, "maskTitle"), path + "/maskTitle", Want::LoadingBar);
                // The big skill shows a count text, while the other two buttons need "rect_1" to
                // "rect_3". For "skill1_btn" the last path reported would be
                // "Com_operatieBtn/skill1_btn/rect_3".
                if (name == "bigSkill_btn") {
                    need(seek(*button, "txt_cnt"), path + "/txt_cnt", Want::Text);
                } else {
                    for (int k = 1; k <= 3; ++k)
                        need(seek(*button, "rect_" + std::to_string(k)),
                             path + "/rect_" + std::to_string(k), Want::Any);
                }
            }
        }
        need(child(root, "stop_btn"), "stop_btn", Want::Button);
        need(child(root, "warningRect"), "warningRect", Want::Any);
    }

    // Animations played once or looped: each needs frames to play. The big-skill cut-in's
    // length is how long the battle stays frozen.
    std::vector<std::string> animations = {
        "blazewingUI/Ani_fightBegin.csb",          "blazewingUI/Ani_warning.csb",
        "blazewingUI/Ani_HpTitleWarningShine.csb", "blazewingUI/Ani_HpTitleShine.csb",
        "blazewingUI/Ani_addSkillShine.csb",
    };
    // Adds one cut-in per hero to the fixed list, so hero 2 brings in "Ani_HeroSkill_2.csb" and
    // the loop below tests it like the others.
    for (const Sys::Hero* h : s.getHeroList())
        animations.push_back("blazewingUI/Ani_HeroSkill_" + std::to_string(h->id) + ".csb");
    // A null result has already been reported by load, so the test of data guards the dereference
    // without a second report.
    for (const std::string& path : animations)
        if (auto data = load(path); data && data->timeline->endFrame <= 0)
            report(path, "-", "animation has no frames");

    // Pick-up collection effects: the frame event "attack" launches the trail or the result;
    // the enhance effect bursts ("start") and then loops ("root").
    const char* const effects[] = {"1_jiaxue", "2_qianghua", "3_hong",
                                   "4_lan",    "5_aoyi",     "6_baoxiang"};
    // The type counts from 1 and the array from 0, so type 2 picks "2_qianghua". The special case
    // below depends on that order; reordering the names would apply it to another effect.
    for (int type = 1; type <= 6; ++type) {
        const std::string path = std::string("res/daoju/daoju_") + effects[type - 1] + ".csb";
        auto data = load(path);
        if (!data) continue;
        const engine::TimelineData& t = *data->timeline;
        // By default the event may lie anywhere from frame 0 to the timeline's end frame, both
        // included.
        int from = 0, to = t.endFrame;
        // For the enhance effect the window shrinks to the "start" range, so an "attack" event
        // placed in the loop does not count. If "start" runs from 0 to 30, an event on frame 45 is
        // reported as absent.
        if (type == 2) {
            const engine::AnimationInfo* start = rangeNamed(t, "start");
            if (!start) report(path, "-", "layout has no range start");
            if (!rangeNamed(t, "root")) report(path, "-", "layout has no range root");
            // Leaves after both range tests, so a layout lacking both gets both reports. Without
            // "start" there is no window to search, whereas a missing "root" does not stop the
            // event test.
            if (!start) continue;
            from = start->startFrame;
            to = start->endFrame;
        }
        if (!hasEventIn(t, "attack", from, to))
            report(path, "-", "no frame event attack where it plays");
    }

    // The particle trails flown to the HUD.
    for (const char* name : {"dju_jiaxue", "dju_hong", "dju_lan", "dju_aoyi"}) {
        const std::string path = std::string("res/daoju/daoju_lizi/") + name + ".plist";
        if (!fileExists(path)) {
            report(path, "-", "missing particle file");
            continue;
        }
        // Read here directly because these are property lists and not layouts, so parseAt does not
        // apply.
        std::ifstream in(fs::path(root_) / path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        engine::Value parsed;
        // The order matters: the type is looked at only after a successful parse. Text that does
        // not parse and a list whose top level is, say, an array get the same report.
        if (!engine::plist::parse(text.str(), parsed) ||
            parsed.getType() != engine::Value::Type::Map)
            report(path, "-", "particle file is not a property list dictionary");
    }

    // The menu landscape: only its children "1" ... "4" are used.
    if (auto land = load("scene/yh.csb"))
        for (int k = 1; k <= 4; ++k)
            if (!child(land->root, std::to_string(k)))
                report("scene/yh.csb", std::to_string(k), "layer node is missing");

    // A level whose boss has no monster record shows boss head 0.
    for (const Sys::Map* m : s.getAllMaps())
        if (!s.getMonsterById(m->bossId))
            requireFile("sys_maps.xml", m->id, "image", "blazewingUI/PopBossFrame/bossHead_0.png");

    if (!fileExists("res/bgs/zezao_2.png"))
        report("battle", "-", "image res/bgs/zezao_2.png is missing");
    // Names are given without folder or ending: "flyOut" stands for "sound/flyOut.ogg". A sound in
    // another format is not accepted.
    for (const char* name :
         {"bgm_battle", "bgm_bossbattle", "battleend", "flyOut", "aoyi3", "dropProps", "gitProps"})
        if (!fileExists(std::string("sound/") + name + ".ogg"))
            report("battle", "-", std::string("sound sound/") + name + ".ogg is missing");
}
