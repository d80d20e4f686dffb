// The content of the hero screen and of the preparation and purchase windows: the screen
// layout (root "Scene", its buttons with the tags the tutorial needs), the three page layouts
// with their "appear" and "disappear" ranges, the unlock panel, the four windows with every
// node the code looks up (of the kind it casts to), the hero, bar, skill, prop, piece and
// weapon pictures, the records the windows read and the texts they show.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using engine::LayoutNodeData;
using K = engine::LayoutNodeKind;

namespace {

using Need = ContentChecker::LayoutNeed;

// One row of the table that checkHeroContent walks. The two animation wishes are independent:
// ranges asks for named parts of the timeline, while timeline asks only that it ends after frame
// 0, so a layout can set either one or neither.
struct HeroLayout {
    const char* path;
    std::vector<Need> nodes;
    // Named ranges its code plays.
    std::vector<const char*> ranges;
    // The code plays the whole timeline.
    bool timeline = false;
};

// A node passes when its kind is in the list it is checked against, and the bare {} used in the
// tables below accepts a node of whatever kind. kLabel takes both text kinds, so such a label may
// change from one to the other without a report; kText and kFont hold it to one.
const std::vector<K> kButton{K::Button};
const std::vector<K> kPicture{K::Sprite};
const std::vector<K> kLabel{K::Text, K::BitmapText};
const std::vector<K> kText{K::Text};
const std::vector<K> kFont{K::BitmapText};
const std::vector<K> kBar{K::LoadingBar};

// Builds the table afresh on each call. The fields of a need are name, accepted kinds, the node to
// search inside and the tag demand, in that order. An empty inside name starts the search at the
// layout root.
std::vector<HeroLayout> heroLayouts() {
    std::vector<HeroLayout> layouts;
    HeroLayout screen{"blazewingUI/RoleView.csb", {}, {}, true};
    for (const char* name : {"FileNode_1", "FileNode_2", "FileNode_3", "bottomNode",
                             "unlockComponent", "icoinNode_1", "icoinNode_2", "icoinNode_3"})
        screen.nodes.push_back({name, {}});
    for (const char* name : {"robbotPic", "rolePic", "namePic"})
        screen.nodes.push_back({name, kPicture});
    for (const char* name : {"btn_role", "btn_skill", "btn_lvUp", "free_btn", "btn_lvUpSoon"})
        screen.nodes.push_back({name, kButton});
    // The last field demands a tag. These four buttons are reported when their tag is 0 or not set
    // at all, even if name and kind are right.
    for (const char* name : {"back_btn", "fight_btn", "levelUp_btn", "strength_btn"})
        screen.nodes.push_back({name, kButton, "", true});
    // The same two names occur under each tab, so the tab has to be given as the scope. A search
    // from the root could be satisfied by the first tab's pair and miss a gap in the others.
    for (const char* tab : {"btn_role", "btn_skill", "btn_lvUp"}) {
        screen.nodes.push_back({"font_blue", {}, tab});
        screen.nodes.push_back({"font_green", {}, tab});
    }
    screen.nodes.push_back({"cntNode", {}, "btn_skill"});
    screen.nodes.push_back({"cntNode", {}, "btn_lvUp"});
    screen.nodes.push_back({"txt_price", kLabel, "fight_btn"});
    screen.nodes.push_back({"font_fight", {}, "fight_btn"});
    layouts.push_back(std::move(screen));

    // The page has no whole-timeline demand, but "appear" and "disappear" must each exist and end
    // after they start.
    HeroLayout hero{"blazewingUI/PopRoleView_rolePart.csb", {}, {"appear", "disappear"}};
    hero.nodes = {{"txt_level", kLabel},
                  {"fntTxt_fightForce", kLabel},
                  {"titleNode", {}},
                  {"lv_title", kBar},
                  {"txt_progress", kLabel}};
    // Arrows and rows are paired by index: TL_hp_arrow belongs to proBase_1 and Tl_bjl_arrow to
    // proBase_4. Keep both arrays in the same order. The change from "TL_" to "Tl_" is part of the
    // names looked up.
    const char* arrows[] = {"TL_hp_arrow", "TL_atk_arrow", "Tl_def_arrow", "Tl_bjl_arrow"};
    static const char* rows[] = {"proBase_1", "proBase_2", "proBase_3", "proBase_4"};
    // Each row yields three needs, twelve in total. The row itself is sought inside titleNode,
    // while its arrow and number are sought inside the row, which requireNodes finds again from
    // the root.
    for (int k = 0; k < 4; ++k) {
        hero.nodes.push_back({rows[k], {}, "titleNode"});
        hero.nodes.push_back({arrows[k], {}, rows[k]});
        hero.nodes.push_back({"txt_num", kLabel, rows[k]});
    }
    static const char* skills[] = {"skill_1", "skill_2", "skill_3", "skill_4", "skill_5"};
    for (const char* skill : skills) {
        hero.nodes.push_back({"skillPic", kPicture, skill});
        hero.nodes.push_back({"fntTxt_level", kLabel, skill});
    }
    // Among the five skills, the third alone also needs a count label.
    hero.nodes.push_back({"txt_skillCnt", kLabel, "skill_3"});
    layouts.push_back(std::move(hero));

    HeroLayout skill{"blazewingUI/PopRoleView_skillPart.csb", {}, {"appear", "disappear"}};
    static const char* infos[] = {"SkillInfo1", "SkillInfo2", "SkillInfo3", "SkillInfo4",
                                  "SkillInfo5"};
    for (const char* info : infos) {
        skill.nodes.push_back({"skillIcon", kPicture, info});
        skill.nodes.push_back({"fntTxt_skillName", kLabel, info});
        // The comparison goes through std::string because info is a plain char pointer, and == on
        // two pointers would compare addresses. The third block has a count and a buy button in
        // place of the five labels and btn_strength, so it ends with four needs where the others
        // have eight.
        if (std::string(info) == "SkillInfo3") {
            skill.nodes.push_back({"txt_icoinCnt", kLabel, info});
            skill.nodes.push_back({"buy_btn", kButton, info});
            continue;
        }
        for (const char* name : {"txt_atk", "txt_hurt", "txt_upHurt", "fntTxt_level", "txt_gold"})
            skill.nodes.push_back({name, kLabel, info});
        skill.nodes.push_back({"btn_strength", kButton, info});
    }
    layouts.push_back(std::move(skill));

    HeroLayout books{"blazewingUI/PopRoleView_levelUpPart.csb", {}, {"appear", "disappear"}};
    books.nodes = {{"txt_level", kLabel}, {"lv_title", kBar}, {"txt_progress", kLabel}};
    static const char* items[] = {"itemInfo1", "itemInfo2", "itemInfo3"};
    for (const char* item : items) {
        for (const char* name : {"txt_itemCnt", "txt_atk", "txt_name", "fnt_goldNum"})
            books.nodes.push_back({name, kLabel, item});
        books.nodes.push_back({"gem", {}, item});
        // The tag demand is true for the first book alone, the one the tutorial points at. The
        // buttons of itemInfo2 and itemInfo3 may go without a tag.
        books.nodes.push_back({"btn_use", kButton, item, std::string(item) == "itemInfo1"});
    }
    layouts.push_back(std::move(books));

    // With no ranges and the timeline flag false, this panel is checked for its nodes only.
    layouts.push_back({"blazewingUI/unLockComponent.csb",
                       {{"unlock_btn", kButton},
                        {"fnt_goldNum", kFont},
                        {"gold", {}},
                        {"txt_1", kText},
                        {"txt_price", kLabel}},
                       {},
                       false});
    layouts.push_back({"blazewingUI/PopBuyFightTools.csb",
                       {{"btn_enter", kButton},
                        {"btn_buy", kButton},
                        {"close_btn", kButton},
                        {"container_nameFont", {}},
                        {"container_tools", {}},
                        {"txt_describ", kText},
                        {"fntTxt_toolsCnt", kFont},
                        {"fntTxt_gemCnt", kFont},
                        {"gem", {}},
                        {"font_buy", kPicture, "btn_buy"}},
                       {},
                       true});
    layouts.push_back({"blazewingUI/PopBuyChips.csb",
                       {{"close_btn", kButton},
                        {"buy_btn", kButton},
                        {"container_chips", {}},
                        {"container_name", {}},
                        {"fntTxt_gemCnt", kFont},
                        {"fntTxt_cnt", kFont}},
                       {},
                       false});
    // buy_btn appears in two roles: as a button that needs a tag, and as the scope in which the
    // gem count is sought. A rename in the layout therefore touches both rows.
    layouts.push_back({"blazewingUI/PopOpenWeapon.csb",
                       {{"close_btn", kButton},
                        {"buy_btn", kButton, "", true},
                        {"fntTxt_gemCnt", kFont, "buy_btn"},
                        {"container_weapon", {}}},
                       {},
                       false});
    layouts.push_back({"blazewingUI/PopOperateTips.csb",
                       {{"btn_define", kButton}, {"close_btn", kButton}},
                       {},
                       false});
    return layouts;
}

}  // namespace

// Works through the layouts first, then the files and records per hero, the props, the books and
// the shared files and texts. A finding is reported and the work goes on, so one run can list
// several problems.
void ContentChecker::checkHeroContent(const Sys& sys) {
    for (const HeroLayout& l : heroLayouts()) {
        auto data = loadScreenLayout(l.path);
        // loadScreenLayout has already reported the reason for a null result, so the layout is
        // skipped here without a second message.
        if (!data) continue;
        if (l.timeline) requireFrames(l.path, *data);
        requireNamedRanges(l.path, *data, l.ranges, "range is missing or empty");
        requireNodes(l.path, *data, l.nodes);
    }
    // The tutorial finds the screen's nodes below the layout root "Scene", the pages and the
    // level-up page's first book as direct children.
    const char* screenPath = "blazewingUI/RoleView.csb";
    // The file is parsed once more, this time by the variant that reports nothing. A layout that
    // failed in the loop above is thus not reported twice.
    if (auto data = parsedLayout(screenPath)) {
        if (data->root.name != "Scene") report(screenPath, "-", "root is not named \"Scene\"");
        for (const char* page : {"FileNode_1", "FileNode_2", "FileNode_3"}) {
            // Looks exactly one level below the root, so a page moved into a container node is
            // reported here. The |= keeps an earlier match when later children have other names.
            bool direct = false;
            for (const LayoutNodeData& child : data->root.children) direct |= child.name == page;
            if (!direct) report(screenPath, page, "page is not a direct child of the root");
        }
    }

    // The hero's id is part of all six picture names: hero 2 needs robbot2.png, role2.png,
    // name2.png, chips_2.png, font_2.png and weaponPic2.png. A sixth hero would need this bound
    // raised.
    for (int hero = 1; hero <= 5; ++hero) {
        const std::string id = std::to_string(hero);
        for (const std::string& picture :
             {"blazewingUI/HeroPic/robbot" + id + ".png", "blazewingUI/HeroPic/role" + id + ".png",
              "blazewingUI/HeroPic/name" + id + ".png", "blazewingUI/Common/chips_" + id + ".png",
              "blazewingUI/PopBuyChips/font_" + id + ".png",
              "blazewingUI/PopOpenWeapon/weaponPic" + id + ".png"})
            requireFile("hero screen", hero, "picture", picture);
        if (!sys.getBuyChipById(hero))
            report("data/sys_buychips.xml", hero, "no piece pack for the hero");
        // Skill pictures are numbered by the skill's own id, not the hero's. A skill with id 12
        // needs ui/skill/skill_12.png, and the report carries 12 as its record.
        for (Sys::Skill* skill : sys.getSkillListByHeroId(hero)) {
            const std::string picture = "ui/skill/skill_" + std::to_string(skill->id) + ".png";
            requireFile("data/sys_skills.xml", skill->id, "picture", picture);
        }
    }
    for (int id = 1; id <= 3; ++id) {
        const Sys::beforeFightProp* prop = sys.getBFPbyId(id);
        // The continue matters, since the lines below read titleImg and awardType through this
        // pointer.
        if (!prop) {
            report("data/sys_beforefightprops.xml", id,
                   "the prop is missing (ids 1-3 are offered)");
            continue;
        }
        const std::string title = "blazewingUI/PopBuyFightTools/" + prop->titleImg + ".png";
        requireFile("data/sys_beforefightprops.xml", id, "picture", title);
        // A report needs all three comparisons to hold. Type 21 fails the first and passes
        // quietly, while 22 differs from all three and is reported.
        if (prop->awardType != 21 && prop->awardType != 28 && prop->awardType != 29)
            report("data/sys_beforefightprops.xml", id, "award type is not 21, 28 or 29");
    }
    // The count must match exactly, so two books are reported as well as four. It goes with the
    // three itemInfo blocks demanded of the level-up page above.
    if (sys.getExpBookList().size() != 3)
        report("data/sys_expbooks.xml", "-", "there are not three books");
    // These pictures depend on no record, so "-" stands where a record id would be.
    requireFiles(
        "hero screen", "-",
        {"blazewingUI/RoleView/Tl_hp.png", "blazewingUI/RoleView/Tl_atk.png",
         "blazewingUI/RoleView/Tl_def.png", "blazewingUI/RoleView/Tl_bjl.png",
         "blazewingUI/MainView/headPicBase.png", "blazewingUI/PopBuyFightTools/btnFont_buy.png",
         "blazewingUI/PopBuyFightTools/btnFont_cancel.png"},
        "picture");
    requireSounds("hero screen", {"levelup"});

    // The last argument is put in brackets after each message, to tell the reader of the report
    // where the missing text is needed.
    requireTexts("data/text.plist",
                 {"fightValue", "lv", "hint_6", "hint_11", "maxLevel", "needUnlock",
                  "unlock_tips_1", "unlock_tips_2", "unlock_tips_3", "unlockHint"},
                 "the hero screen shows it");
}
