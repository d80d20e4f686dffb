// The main hub's content: its layout with every node the hub finds in it (and of the kind it
// casts to), the "open" range of its timeline, the top icon layout and the pictures of every
// icon, the hub's animations and the sounds it plays.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

using Need = ContentChecker::LayoutNeed;

struct HubLayout {
    const char* path;
    // Named ranges its timeline must have (the whole timeline must have frames when any
    // range or `animated` is asked).
    std::vector<const char*> ranges;
    bool animated;
    std::vector<Need> nodes;
};

const std::vector<K> kButton = {K::Button};
const std::vector<K> kText = {K::Text};
const std::vector<K> kSprite = {K::Sprite};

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
    for (const char* b :
         {"btn_weapon", "btn_skill", "btn_skillStrength", "btn_heXin", "btn_roleLvUp"})
        nodes.push_back({"cntNode", {}, b});
    for (int k = 1; k <= 5; ++k) nodes.push_back({"role_" + std::to_string(k), {}, ""});
    // Eight icons, and a ninth place for the lucky wheel.
    for (int k = 1; k <= 9; ++k) nodes.push_back({"topIcoin" + std::to_string(k), {}, ""});
    return nodes;
}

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

}  // namespace

void ContentChecker::checkHub() {
    for (const HubLayout& h : hubLayouts()) {
        auto data = loadScreenLayout(h.path);
        if (!data) continue;
        if (h.animated || !h.ranges.empty()) requireFrames(h.path, *data);
        requireNamedRanges(h.path, *data, h.ranges, "timeline range is missing or empty");
        requireNodes(h.path, *data, h.nodes, MissingScope::Report);
    }
    for (int id : kTopIconIds) {
        const std::string key = std::to_string(id);
        for (const std::string& picture :
             {"blazewingUI/TopGiftIcoin/topGift_" + key + ".png",
              "blazewingUI/TopGiftIcoin/topGift_title_" + key + ".png"})
            requireFile("hub", id, "picture", picture);
    }
    requireFiles("hub", "-", {"blazewingUI/Common/cntNode.png"}, "picture");
    requireSounds("hub", {"selHero", "levelup", "bgm_main"});
}
