// The level map's content: its screen layout with a card slot for every level of the largest
// area, the level cards of both difficulties with their timelines, the star box with its
// ranges, the time-limited gift, the box information frame, the bottom gift icon and its
// pictures, and the areas' level counts the boss pictures rely on.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

using Need = ContentChecker::LayoutNeed;

// One layout of the map with its demands. animated asks only for a timeline that ends after frame
// 0; the named ranges of the star box are checked separately in checkMapScreen.
struct MapLayout {
    const char* path;
    bool animated;
    std::vector<Need> nodes;
};

// An empty list accepts a node of whatever kind, so kAny demands only that the node exists.
const std::vector<K> kAny = {};
const std::vector<K> kButton = {K::Button};
const std::vector<K> kSprite = {K::Sprite};
const std::vector<K> kText = {K::Text};
const std::vector<K> kBitmap = {K::BitmapText};
// A touch area may be a panel, a button or an image view; one match in the list is enough.
const std::vector<K> kTouch = {K::Panel, K::Button, K::ImageView};

// Both difficulties use this one list, so a node added here is demanded of the normal and the hard
// card alike.
std::vector<Need> cardNodes() {
    std::vector<Need> nodes = {{"touchLayout", kTouch},
                               {"currentFrame", kAny},
                               {"dungeonPic", kSprite},
                               {"fntTxt_num", kBitmap},
                               {"bossPic", kSprite}};
    for (int i = 1; i <= 3; ++i) nodes.push_back({"star_" + std::to_string(i), kAny});
    return nodes;
}

// The card slots are left out on purpose: their number comes from the map records, so
// checkMapScreen checks them once it knows the largest area.
std::vector<Need> screenNodes() {
    std::vector<Need> nodes = {{"funcBtnBase", kAny},
                               {"starTitleBase", kAny},
                               {"back_btn", kButton},
                               {"left_btn", kButton},
                               {"right_btn", kButton},
                               {"btn_normal", kButton},
                               {"btn_hard", kButton},
                               {"normalShine", kAny},
                               {"hardShine", kAny},
                               {"areaId", kBitmap},
                               {"txt_mapName", kText},
                               {"txt_tips", kText},
                               {"LoadingBar_1", {K::LoadingBar}}};
    // The star boxes must be nodes that embed another layout file. The icons and numbered buttons
    // after them may be of whatever kind.
    for (int k = 1; k <= 3; ++k) nodes.push_back({"starBox_" + std::to_string(k), {K::File}});
    for (int k = 1; k <= 4; ++k) nodes.push_back({"topIcoin" + std::to_string(k), kAny});
    for (int k = 1; k <= 5; ++k) nodes.push_back({"btn_" + std::to_string(k), kAny});
    return nodes;
}

// The table is built on the first call and the same one is returned afterwards.
const std::vector<MapLayout>& mapLayouts() {
    static const std::vector<MapLayout> layouts = {
        {"blazewingUI/MapSelectView.csb", true, screenNodes()},
        {"blazewingUI/PopDungeonCard_normal.csb", true, cardNodes()},
        {"blazewingUI/PopDungeonCard_hard.csb", true, cardNodes()},
        {"blazewingUI/Ani_starBox.csb",
         true,
         {{"touchLayout", kTouch}, {"txt_starCnt", kText}, {"bgShine", kAny}, {"light", kAny}}},
        {"blazewingUI/Ani_TimePassGift.csb",
         true,
         {{"ani_bgCircle", kAny}, {"txt_time", kText}, {"touchLayer", kTouch}}},
        {"blazewingUI/PopStarBoxFrame.csb",
         false,
         {{"txt_title", kText}, {"gold", kSprite}, {"fntTxt_gold", kBitmap}}},
        {"blazewingUI/BottomGiftIcoin.csb", false, {{"fontPic", kSprite}, {"Button_1", kButton}}},
    };
    return layouts;
}

}  // namespace

// The level records are read before the layouts, because the number of card slots to demand
// follows from the largest area.
void ContentChecker::checkMapScreen(Context& c, const Sys& s) {
    const char* const kMaps = "sys_maps.xml";
    // Levels per area, in the order the map pages show them.
    std::map<int, std::vector<int>> areas;
    // Each list keeps the order in which getMapList delivers the levels. The test for consecutive
    // ids below relies on that order and does not sort.
    for (const Sys::Map* map : s.getMapList()) areas[map->areaId].push_back(map->id);
    // Stays 0 when there are no levels, and then no card slot is demanded.
    std::size_t largest = 0;
    // The map is sorted by area id, so areas.begin() is the lowest area, which is free of the
    // seven-level minimum. With 5 levels in area 1 and 6 in area 2, only area 2 is reported and
    // largest becomes 6.
    for (const auto& [area, ids] : areas) {
        largest = std::max(largest, ids.size());
        // The boss pictures of the later areas sit on their 4th and 7th card.
        if (area != areas.begin()->first && ids.size() < 7)
            report(
                kMaps, "area " + std::to_string(area),
                "has " + std::to_string(ids.size()) + " levels; an area after the first needs 7");
        // Starts at the second level, since each id is compared with the one before it. For 11,
        // 12, 14, 15 the single report names 14, because 15 follows on from 14 again.
        for (std::size_t i = 1; i < ids.size(); ++i)
            if (ids[i] != ids[i - 1] + 1)
                report(kMaps, ids[i], "level ids of an area must run on by one");
    }

    for (const MapLayout& layout : mapLayouts()) {
        const engine::LayoutFileData* data = requireLayout(c, "map", 0, layout.path);
        if (!data) continue;
        if (layout.animated) requireFrames(layout.path, *data);
        requireNodes(layout.path, *data, layout.nodes);
        // Everything below this line in the loop concerns the screen layout alone; the other
        // layouts are done here.
        if (std::string(layout.path) != "blazewingUI/MapSelectView.csb") continue;
        // The tutorial finds its targets from the screen's layer through the root "Scene".
        if (data->root.name != "Scene") report(layout.path, "-", "root is not named \"Scene\"");
        // Slots count from 1. If the largest area has 10 levels, cardNode_1 to cardNode_10 are
        // demanded, even if the other areas have fewer.
        for (std::size_t k = 1; k <= largest; ++k) {
            const std::string slot = "cardNode_" + std::to_string(k);
            // Only direct children of the root count, and whole names are compared, so cardNode_10
            // does not stand in for cardNode_1.
            const bool direct =
                std::any_of(data->root.children.begin(), data->root.children.end(),
                            [&slot](const LayoutNodeData& n) { return n.name == slot; });
            if (!direct) report(layout.path, slot, "card slot is missing below the root");
        }
    }
    requireRanges(c, "map", 0, "blazewingUI/Ani_starBox.csb", {"active", "open"});
    // Each type needs an icon and a title picture. Type 10, for example, needs bottomGift_10.png
    // and bottomGift_title_10.png.
    for (int type : {1, 2, 3, 10, 9}) {
        const std::string t = std::to_string(type);
        requireFile("map", type, "image", "blazewingUI/BottomGiftIcoin/bottomGift_" + t + ".png");
        requireFile("map", type, "image",
                    "blazewingUI/BottomGiftIcoin/bottomGift_title_" + t + ".png");
    }
}
