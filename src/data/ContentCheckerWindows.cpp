// The content of the result windows, the story dialogue and the shared menu effects: their
// layouts with every node the code finds in them (and of the kind it casts to), the
// timelines the windows play, the star animations, the shader files, the award icons and the
// windows' sounds.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "engine/layout/LayoutData.h"
#include "ui/BaseUI.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

// A node the code looks up, the kinds it accepts (empty: any) and, for nested look-ups, the
// name of the node it is found in.
struct Need {
    const char* name;
    std::vector<K> kinds;
    // When set, the search for the node starts at the node of this name. That container must
    // itself be a Need of the same layout, because checkWindows says nothing about its absence
    // when it handles the nested node.
    const char* inside = nullptr;
};

// One layout file and what it must hold. A layout with an empty node list is still checked for
// being present, parsable and, if animated, for having frames.
struct WindowLayout {
    const char* path;
    bool animated;  // its own timeline is played, so it must have frames
    std::vector<Need> nodes;
};

// Named kind lists keep the table below short; a kind needed for a single node, such as the
// loading bar, is spelled out in place.
const std::vector<K> kSprite = {K::Sprite};
const std::vector<K> kBitmap = {K::BitmapText};
const std::vector<K> kText = {K::Text};
const std::vector<K> kButton = {K::Button};
// An empty list makes accepts() say yes to each kind, so such a node only has to exist.
const std::vector<K> kAny = {};

// The table is built on the first call and kept for the life of the program. A name that occurs
// several times in one layout, such as txt_target, is listed once per container; without the
// container the search would stop at the first match and the other two would go unchecked.
const std::vector<WindowLayout>& windowLayouts() {
    static const std::vector<WindowLayout> layouts = {
        {"blazewingUI/PopWin.csb",
         true,
         {{"rolePic", kSprite},
          {"robbotPic", kSprite},
          {"btn_define", kButton},
          {"fntTxt_goldCnt", kBitmap},
          {"fntTxt_gemCnt", kBitmap},
          {"fntTxt_level", kBitmap},
          {"chips", kSprite},
          {"fntTxt_chipsCnt", kBitmap},
          {"awardComponent", kAny},
          {"fntTxt_exp", kBitmap},
          {"expTitle", {K::LoadingBar}},
          {"target_1", kAny},
          {"target_2", kAny},
          {"target_3", kAny},
          {"txt_target", kText, "target_1"},
          {"txt_target", kText, "target_2"},
          {"txt_target", kText, "target_3"},
          {"container_star", kAny}}},
        {"blazewingUI/PopLevelUp.csb",
         true,
         {{"fntTxt_orgLevel", kBitmap},
          {"fntTxt_level", kBitmap},
          {"proTitle_1", kAny},
          {"proTitle_2", kAny},
          {"proTitle_3", kAny},
          {"txt_num", kText, "proTitle_1"},
          {"txt_num", kText, "proTitle_2"},
          {"txt_num", kText, "proTitle_3"},
          {"fntTxt_fightForce", kBitmap},
          {"arrow_2", kAny},
          {"container_headPic", kSprite},
          {"btn_define", kButton}}},
        {"blazewingUI/PopRevive.csb",
         false,
         {{"close_btn", kButton},
          {"close_btn_small", kButton},
          {"btn_revive", kButton},
          {"btn_levelUp", kButton}}},
        {"blazewingUI/PopFail.csb", false, {{"btn_levelUp", kButton}, {"btn_strength", kButton}}},
        {"blazewingUI/PopStarAward.csb",
         false,
         {{"close_btn", kButton},
          {"btn_get", kButton},
          {"txt_starCnt", kText},
          {"itemPic_1", kSprite},
          {"txt_itemCnt1", kText},
          {"itemPic_2", kAny},
          {"txt_itemCnt2", kAny}}},
        {"blazewingUI/PopDrama.csb",
         false,
         {{"base", kAny},
          {"container_role_L", kSprite},
          {"container_role_R", kSprite},
          {"arrow", kAny},
          {"fntTxt_name", kBitmap},
          {"txtDrama", kText}}},
        {"blazewingUI/Ani_fontTips.csb", true, {{"label", kAny}, {"txt_tips", kText, "label"}}},
        {"blazewingUI/PopFightForce.csb", false, {{"text", kBitmap}, {"arrow", kAny}}},
        {"blazewingUI/win_star_0.csb", true, {}},
        {"blazewingUI/win_star_1.csb", true, {}},
        {"blazewingUI/win_star_2.csb", true, {}},
        {"blazewingUI/win_star_3.csb", true, {}},
    };
    return layouts;
}

// Depth-first, the node itself first, as the game finds its widgets.
const LayoutNodeData* seek(const LayoutNodeData& node, const std::string& name) {
    return node.findNamed(name);
}

// Gives null both for a file that cannot be opened and for one the parser refuses, so the caller
// reports the two alike. Binary mode hands the parser the bytes as they are on disk, without
// line-end conversion.
std::shared_ptr<const engine::LayoutFileData> parseAt(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return engine::parseLayoutFile(text.str(), path.string(), 0);
}

bool accepts(const std::vector<K>& kinds, K kind) {
    if (kinds.empty()) return true;
    for (K k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// A problem is reported and the pass goes on, so one run can list many of them. A layout that is
// missing or cannot be parsed is skipped after its report, since there is no tree to search for
// its nodes.
void ContentChecker::checkWindows() {
    for (const WindowLayout& w : windowLayouts()) {
        if (!fileExists(w.path)) {
            report(w.path, "-", "missing layout");
            continue;
        }
        auto data = parseAt(fs::path(root_) / w.path);
        if (!data) {
            report(w.path, "-", "layout cannot be parsed");
            continue;
        }
        // A timeline that ends at frame 0 has nothing to play; only layouts marked as animated are
        // held to this.
        if (w.animated && data->timeline->endFrame <= 0)
            report(w.path, "-", "timeline has no frames");
        for (const Need& need : w.nodes) {
            const LayoutNodeData* scope = &data->root;
            std::string path = need.name;
            if (need.inside) {
                scope = seek(data->root, need.inside);
                // The report names a nested node with its container, such as target_2/txt_target,
                // since the bare name would not tell which of the three is absent.
                path = std::string(need.inside) + "/" + need.name;
                if (!scope) continue;  // reported as its own need
            }
            const LayoutNodeData* node = seek(*scope, need.name);
            if (!node)
                report(w.path, path, "node is missing");
            else if (!accepts(need.kinds, node->kind))
                report(w.path, path, "node is of the wrong kind");
        }
    }
    for (const char* shader : {"shader.vsh", "gray.fsh", "revert.fsh"})
        if (!fileExists(shader)) report(shader, "-", "shader file is missing");
    // Award types 0 to 30 are tried, both ends included, which makes 31 look-ups; a type above 30
    // is covered only once the bound is raised.
    for (int type = 0; type <= 30; ++type) {
        const std::string icon = BaseUI::getAwardImgPath(type);
        if (!fileExists(icon)) report("windows", type, "award icon " + icon + " is missing");
    }
    // The names carry neither folder nor ending: win is looked up as sound/win.ogg.
    for (const char* name : {"levelup", "win", "resurrection-loop", "bgm_battle", "fail-loop",
                             "common_button", "common_backbutton", "start_fight"})
        if (!fileExists(std::string("sound/") + name + ".ogg"))
            report("windows", "-", std::string("sound sound/") + name + ".ogg is missing");
}
