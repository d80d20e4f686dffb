// The main hub's content: its layout with every node the hub finds in it (and of the kind it
// casts to), the "open" range of its timeline, the top icon layout and the pictures of every
// icon, the hub's animations and the sounds it plays.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

// One node a layout must contain; checkHub picks the search scope from `inside` and tests the kind
// with accepts.
struct Need {
    std::string name;
    std::vector<K> kinds;  // empty: any kind
    std::string inside;    // found inside this node ("" from the root)
};

// One layout to check, its path relative to root_.
struct HubLayout {
    const char* path;
    // Named ranges its timeline must have (the whole timeline must have frames when any
    // range or `animated` is asked).
    std::vector<const char*> ranges;
    // Matters only when `ranges` is empty, since a named range already asks for frames.
    bool animated;
    std::vector<Need> nodes;
};

// Kind lists for accepts; a need with {} in their place takes a node of any kind.
const std::vector<K> kButton = {K::Button};
const std::vector<K> kText = {K::Text};
const std::vector<K> kSprite = {K::Sprite};

// Lists the fixed needs of the main view, then adds the numbered and repeated ones in loops. A
// name may occur more than once, as txt_time does, because `inside` gives each its own scope.
std::vector<Need> mainViewNodes() {
    std::vector<Need> nodes = {
        {"funcBtnBase", {}, ""},
        {"btn_enter", kButton, ""},
        {"font_enter", {}, "btn_enter"},
        {"free_btn", kButton, ""},
        {"limitTimeGift_btn", kButton, ""},
        {"txt_time", kText, "limitTimeGift_btn"},
        {"qiaoYiGift_btn", kButton, "Scene"},
        {"ani_bgCircle", {}, "qiaoYiGift_btn"},
        {"cntNode", {}, "qiaoYiGift_btn"},
        {"txt_time", kText, "qiaoYiGift_btn"},
        {"btnGroup", {}, ""},
        {"lockPic", {}, ""},
        {"txt_lv", kText, ""},
        {"txt_fightForce", kText, ""},
        {"proFightForce", {}, ""},
        {"proLevel", {}, ""},
        {"txt_price", kText, ""},
        {"btn_lvUpSoon", {}, ""},
        {"ani_fire", {}, ""},
        {"chooseShine", {}, ""},
        {"chooseFrame", {}, ""},
        {"container_name", {}, ""},
    };
    for (const char* b : {"btn_role", "btn_skill", "btn_skillStrength", "btn_roleLvUp",
                          "btn_weapon", "btn_heXin", "btn_store", "btn_setting"})
        nodes.push_back({b, kButton, ""});
    // Each of these buttons needs a cntNode of its own, so the search is scoped to the button.
    // btn_role, btn_store and btn_setting need none.
    for (const char* b :
         {"btn_weapon", "btn_skill", "btn_skillStrength", "btn_heXin", "btn_roleLvUp"})
        nodes.push_back({"cntNode", {}, b});
    for (int k = 1; k <= 5; ++k) nodes.push_back({"role_" + std::to_string(k), {}, ""});
    // Eight icons, and a ninth place for the lucky wheel.
    for (int k = 1; k <= 9; ++k) nodes.push_back({"topIcoin" + std::to_string(k), {}, ""});
    return nodes;
}

// Built on the first call and kept, so the references handed out stay valid.
const std::vector<HubLayout>& hubLayouts() {
    static const std::vector<HubLayout> layouts = {
        {"blazewingUI/MainView.csb", {"open"}, true, mainViewNodes()},
        {"blazewingUI/TopGiftIcoin.csb",
         {},
         false,
         {{"btn", kButton, ""},
          {"icoinPic", kSprite, "btn"},
          {"fontPic", kSprite, "btn"},
          {"cntNode", {}, "btn"}}},
        {"blazewingUI/Ani_bgCircle.csb", {}, true, {}},
        {"blazewingUI/Ani_goldBomb.csb", {}, true, {}},
        {"blazewingUI/Ani_levelUpShine.csb", {}, true, {}},
        {"res/daoju/daoju_2_qianghua.csb", {"start"}, true, {}},
        {"scene/yh.csb", {}, false, {{"1", {}, ""}, {"2", {}, ""}, {"3", {}, ""}, {"4", {}, ""}}},
    };
    return layouts;
}

// The ids of the top icons, the lucky wheel's included.
const int kTopIconIds[] = {21, 22, 23, 24, 7, 4, 8, 5, 20};

// Null both when the file cannot be opened and when the parser gives nothing; checkHub reports the
// two alike. Binary mode hands the parser the bytes unchanged.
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

// Reports each problem and goes on, so one run lists them all. Only a layout that is missing or
// cannot be parsed skips its remaining checks, because there is no data to look into.
void ContentChecker::checkHub() {
    for (const HubLayout& h : hubLayouts()) {
        if (!fileExists(h.path)) {
            report(h.path, "-", "missing layout");
            continue;
        }
        auto data = parseAt(fs::path(root_) / h.path);
        if (!data) {
            report(h.path, "-", "layout cannot be parsed");
            continue;
        }
        if ((h.animated || !h.ranges.empty()) && data->timeline->endFrame <= 0)
            report(h.path, "-", "timeline has no frames");
        for (const char* range : h.ranges) {
            bool found = false;
            // The range must span at least one frame step: one from 30 to 30 counts as empty and
            // is reported like a missing one.
            for (const engine::AnimationInfo& r : data->timeline->ranges)
                if (r.name == range && r.endFrame > r.startFrame) found = true;
            if (!found) report(h.path, range, "timeline range is missing or empty");
        }
        for (const Need& need : h.nodes) {
            const LayoutNodeData* scope = &data->root;
            std::string where = need.name;
            if (!need.inside.empty()) {
                scope = data->root.findNamed(need.inside);
                where = need.inside + "/" + need.name;
                // A missing container is reported once for each need inside it. Without btn in
                // TopGiftIcoin.csb there are four reports: btn itself, then icoinPic, fontPic and
                // cntNode.
                if (!scope) {
                    report(h.path, where, "node is missing (no " + need.inside + ")");
                    continue;
                }
            }
            const LayoutNodeData* node = scope->findNamed(need.name);
            if (!node)
                report(h.path, where, "node is missing");
            else if (!accepts(need.kinds, node->kind))
                report(h.path, where, "node is of the wrong kind");
        }
    }
    // Every id needs two pictures: 7 asks for topGift_7.png and topGift_title_7.png. A new icon
    // needs its id in kTopIconIds to be checked here.
    for (int id : kTopIconIds) {
        const std::string key = std::to_string(id);
        for (const std::string& picture :
             {"blazewingUI/TopGiftIcoin/topGift_" + key + ".png",
              "blazewingUI/TopGiftIcoin/topGift_title_" + key + ".png"})
            if (!fileExists(picture)) report("hub", id, "picture " + picture + " is missing");
    }
    if (!fileExists("blazewingUI/Common/cntNode.png"))
        report("hub", "-", "picture blazewingUI/Common/cntNode.png is missing");
    for (const char* name : {"selHero", "levelup", "bgm_main"})
        if (!fileExists(std::string("sound/") + name + ".ogg"))
            report("hub", "-", std::string("sound sound/") + name + ".ogg is missing");
}
