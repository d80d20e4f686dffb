// The content of the result windows, the story dialogue and the shared menu effects: their
// layouts with every node the code finds in them (and of the kind it casts to), the
// timelines the windows play, the star animations, the shader files, the award icons and the
// windows' sounds.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"
#include "ui/BaseUI.h"

using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

using Need = ContentChecker::LayoutNeed;

// One row of the table that checkWindows walks. Each entry in nodes gives a node name, the kinds
// accepted for it and, where the name occurs more than once, the node it belongs under, as with
// txt_target under target_1, target_2 and target_3.
struct WindowLayout {
    const char* path;
    bool animated;  // its own timeline is played, so it must have frames
    std::vector<Need> nodes;
};

const std::vector<K> kSprite = {K::Sprite};
const std::vector<K> kBitmap = {K::BitmapText};
const std::vector<K> kText = {K::Text};
const std::vector<K> kButton = {K::Button};
// An empty list names no kind, so it is used for nodes that only have to be present.
const std::vector<K> kAny = {};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Building it copies the kind lists above, so the first call must come after this
// file's globals are initialized. A row with an empty node list, such as the win_star ones, is
// still loaded and tested for frames.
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

}  // namespace

void ContentChecker::checkWindows() {
    for (const WindowLayout& w : windowLayouts()) {
        auto data = loadScreenLayout(w.path);
        // Both checks below dereference the data, so a layout that did not load is skipped here
        // and the remaining rows are still checked.
        if (!data) continue;
        if (w.animated) requireFrames(w.path, *data);
        requireNodes(w.path, *data, w.nodes);
    }
    // The shader names are tested exactly as written. A missing one is reported under its own
    // name, with "-" because no record is involved.
    for (const char* shader : {"shader.vsh", "gray.fsh", "revert.fsh"})
        if (!fileExists(shader)) report(shader, "-", "shader file is missing");
    // The upper bound is included, so 31 types are checked, 0 to 30. An award type above 30 goes
    // unchecked until this bound is raised.
    for (int type = 0; type <= 30; ++type) {
        const std::string icon = BaseUI::getAwardImgPath(type);
        // The type is passed as the record number, so a problem with the icon of type 7 can be
        // traced to 7.
        requireFile("windows", type, "award icon", icon);
    }
    // Sounds are listed by bare name, without folder or extension. A sound newly played by a
    // window has to be added here to be covered.
    requireSounds("windows", {"levelup", "win", "resurrection-loop", "bgm_battle", "fail-loop",
                              "common_button", "common_backbutton", "start_fight"});
}
