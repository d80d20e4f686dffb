// The content of the daily-activity, gift, flash-sale, time-limited reward and store windows:
// their layouts and item layouts with every node the code looks up (of the kind it casts
// to), the timelines they play, the pictures the code names, their texts and their sounds.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using K = engine::LayoutNodeKind;

namespace {

using Need = ContentChecker::LayoutNeed;

// The expectations for one window or list item. The path is a bare pointer, which holds because
// every path given below is a string literal and lives as long as the program.
struct GiftLayout {
    const char* path;
    bool animated;  // its own timeline is played, so it must have frames
    std::vector<Need> nodes;
};

const std::vector<K> kButton = {K::Button};
// Wider than the artifact screens' list of the same name: a button also counts as a picture here.
// Each file has its own list in an unnamed namespace, so editing one does not affect the other.
const std::vector<K> kPicture = {K::Sprite, K::ImageView, K::Button};
const std::vector<K> kLabel = {K::Text, K::BitmapText};
const std::vector<K> kList = {K::ScrollView};
const std::vector<K> kAny = {};

// Shared by "PopOneKey20Level.csb" and "PopGiftType_5.csb". A node added here becomes a
// requirement of both layouts.
std::vector<Need> giftButtons() {
    return {{"close_btn", kButton},
            {"close_btn_small", kButton},
            {"btn_buy", kButton},
            {"tuchLayer", {K::Panel, K::Button}},
            {"btnFont_buy", kAny, "btn_buy"},
            {"btnFont_get", kAny, "btn_buy"}};
}

// Returns a new list on each call. Item layouts that fill a scroll view have entries of their own,
// because their nodes are not part of the window's file.
std::vector<GiftLayout> giftLayouts() {
    std::vector<GiftLayout> layouts;
    std::vector<Need> signIn = {{"close_btn", kButton}, {"btn_get", kButton}};
    // The ladder's rows; the shipped table has eight.
    static const char* const kDays[] = {"day1", "day2", "day3", "day4",
                                        "day5", "day6", "day7", "day8"};
    // Each row adds four entries, three of them with the row as parent. "day3" asks for its own
    // "fntTxt_num", "label_getted" and "rectShine", and the list ends with 2 + 8 x 4 = 34 entries.
    for (const char* day : kDays) {
        signIn.push_back({day, kAny});
        signIn.push_back({"fntTxt_num", kLabel, day});
        signIn.push_back({"label_getted", kAny, day});
        signIn.push_back({"rectShine", kAny, day});
    }
    layouts.push_back({"blazewingUI/ActPopLoginAward.csb", false, signIn});
    layouts.push_back({"blazewingUI/ActPopOnlineAward.csb",
                       false,
                       {{"close_btn", kButton},
                        {"btn_get", kButton},
                        {"ScrollView", kList},
                        {"Node", kAny},
                        {"txt_time1", kLabel, "Node"},
                        {"txt_time2", kLabel, "Node"},
                        {"txt_time3", kLabel, "Node"},
                        {"txt_time4", kLabel, "Node"}}});
    layouts.push_back({"blazewingUI/ActPopOnlineAward_item.csb",
                       false,
                       {{"txt_time", kLabel},
                        {"fntTxt_name", kLabel},
                        {"Ani_cardShine", kAny},
                        {"container_award", kPicture},
                        {"fntTxt_cnt", kLabel},
                        {"label_getted", kAny}}});
    // An empty node list still has an effect: the layout must load, and its timeline must have
    // frames.
    layouts.push_back({"blazewingUI/Ani_cardShine.csb", true, {}});
    layouts.push_back({"blazewingUI/Ani_guild2.csb", true, {}});
    // "Scene" is listed as a node because the countdown text is looked for inside it. This struct
    // has no root flag as the artifact screens' one has, so the name is demanded through the list.
    std::vector<Need> wheel = {
        {"Scene", kAny},       {"close_btn", kButton},        {"again_btn", kButton},
        {"free_btn", kButton}, {"cntNode", kAny, "free_btn"}, {"txt_countDown", kLabel, "Scene"},
        {"chooseShine", kAny}};
    static const char* const kSlots[] = {"award_1", "award_2", "award_3", "award_4",
                                         "award_5", "award_6", "award_7", "award_8"};
    // The slot node itself must be a picture, and its amount text sits inside it. "award_1" to
    // "award_8" add 16 entries to the seven above.
    for (const char* slot : kSlots) {
        wheel.push_back({slot, kPicture});
        wheel.push_back({"fntTxt_awardCnt", kLabel, slot});
    }
    layouts.push_back({"blazewingUI/PopTurntable.csb", true, wheel});
    layouts.push_back(
        {"blazewingUI/ActPopExchange.csb",
         false,
         {{"close_btn", kButton}, {"ScrollView", kList}, {"BitmapFontLabel", kLabel}}});
    layouts.push_back({"blazewingUI/ActPopExchange_item.csb",
                       false,
                       {{"container_award", kPicture},
                        {"fntTxt_name", kLabel},
                        {"fntTxt_cnt", kLabel},
                        {"fntTxt_jiFeng", kLabel},
                        {"btn_exchange", kButton}}});
    layouts.push_back({"blazewingUI/PopOneKey20Level.csb", false, giftButtons()});
    // giftButtons returns by value, so extending box leaves the shared set and the layout added
    // just before unchanged.
    std::vector<Need> box = giftButtons();
    for (Need need : std::vector<Need>{{"Font_tipsPic", kPicture},
                                       {"container_title", kPicture},
                                       {"awardItemBase1", kAny},
                                       {"fntTxt_goldNum", kLabel, "awardItemBase1"},
                                       {"awardItemBase2", kAny}})
        box.push_back(need);
    layouts.push_back({"blazewingUI/PopGiftType_5.csb", false, box});
    layouts.push_back({"blazewingUI/PopQiaoYiGift.csb", false, {{"get_btn", kButton}}});
    layouts.push_back({"blazewingUI/PopLimitTimeGift.csb",
                       true,
                       {{"buy_btn", kButton},
                        {"close_btn", kButton},
                        {"container_rolePic", kPicture},
                        {"container_weapon", kAny},
                        {"container_weaponTitle", kPicture},
                        {"fntTxt_oriPrice", kLabel},
                        {"fntTxt_price", kLabel},
                        {"txt_time", kLabel}}});
    // The time text here must be a plain text, whereas "PopLimitTimeGift.csb" also accepts a
    // bitmap text. Of the three item bases, the first has its inner nodes listed and the other two
    // just have to exist.
    layouts.push_back({"blazewingUI/PopTimePassGift.csb",
                       false,
                       {{"close_btn", kButton},
                        {"get_btn", kButton},
                        {"txt_time", {K::Text}},
                        {"itemBase_1", kAny},
                        {"itemBase_2", kAny},
                        {"itemBase_3", kAny},
                        {"award", kPicture, "itemBase_1"},
                        {"fntTxt", kLabel, "itemBase_1"}}});
    // The three tabs each need a node called "normal", so its parent label is part of the
    // requirement. Every tab has a matching scroll view, "label_2" going with "objView_2" by
    // number.
    layouts.push_back({"blazewingUI/PopStore.csb",
                       false,
                       {{"close_btn", kButton},
                        {"label_1", kButton},
                        {"label_2", kButton},
                        {"label_3", kButton},
                        {"normal", kAny, "label_1"},
                        {"normal", kAny, "label_2"},
                        {"normal", kAny, "label_3"},
                        {"objView_1", kList},
                        {"objView_2", kList},
                        {"objView_3", kList}}});
    // The two store item layouts differ in their names: this one has "fntTxt_name" and
    // "fntTxt_num", the next has them with a "1" at the end. They cannot share one list.
    layouts.push_back({"blazewingUI/PopStoreObject_1.csb",
                       false,
                       {{"buy_btn", kButton},
                        {"fntTxt_name", kLabel},
                        {"container_title", kPicture},
                        {"container_obj", kPicture},
                        {"fntTxt_num", kLabel},
                        {"label", kAny},
                        {"txt_cnt", kLabel, "label"}}});
    layouts.push_back({"blazewingUI/PopStoreObject_2.csb",
                       false,
                       {{"buy_btn", kButton},
                        {"container_title", kPicture},
                        {"container_obj", kPicture},
                        {"fntTxt_name1", kLabel},
                        {"fntTxt_num1", kLabel}}});
    return layouts;
}

}  // namespace

// Checks each layout in turn, then the fixed pictures, sounds and texts. A layout that does not
// load is skipped, so one bad file does not hide problems in the rest.
void ContentChecker::checkGiftContent() {
    for (const GiftLayout& l : giftLayouts()) {
        auto data = loadScreenLayout(l.path);
        if (!data) continue;
        // The frame test depends on the flag. A window that stands still may have an empty
        // timeline, and demanding frames of it would report good content.
        if (l.animated) requireFrames(l.path, *data);
        requireNodes(l.path, *data, l.nodes);
    }

    // These names are fixed and depend on no table, so a picture renamed in the content has to be
    // renamed here as well. The hint background and the "wryhcu" font are listed by the carousel
    // check too.
    requireFiles(
        "gifts", "-",
        {"blazewingUI/PopGiftType_5/Font_battleBoxTips.png",
         "blazewingUI/PopGiftType_5/title_battleBox.png", "blazewingUI/Common/gold.png",
         "blazewingUI/Common/gem.png", "blazewingUI/Common/xuanLinHe.png",
         "blazewingUI/PopGift/font_gold.png", "blazewingUI/PopGift/font_gem.png",
         "blazewingUI/PopGift/font_xuanLinHe.png", "blazewingUI/PopStoreObject_1/pic_gold_b.png",
         "blazewingUI/PopStoreObject_1/pic_gold_s.png", "blazewingUI/PopStoreObject_1/picGem_b.png",
         "blazewingUI/PopStoreObject_1/picGem_s.png", "ui/common/hintBg.png",
         "blazewingUI/font/wryhcu.fnt", "blazewingUI/TopGiftIcoin/topGift_20.png",
         "blazewingUI/TopGiftIcoin/topGift_title_20.png"});
    requireSounds("gifts", {"lucky_draw", "get_something", "updateskill_success"});

    requireTexts("data/text.plist",
                 {"onlineHint_1", "onlineHint_2", "awardHint", "awardType_1", "*", "gold", "gem"},
                 "the gift windows need it");
}
