// The tutorial's content and that of the settings windows: the hands, the battle talk box and
// the four windows with every node the code finds in them, the pictures and fonts the guide
// draws with, the about file, and the step table's targets in the layouts of the screens they
// belong to (each resolves to the intended node, which carries a tag of its own).

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutData.h"
#include "ui/NewbieGuide.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

using K = LayoutNodeKind;

using Need = ContentChecker::LayoutNeed;

struct TutorialLayout {
    const char* path;
    bool animated;
    std::vector<Need> nodes;
};

const std::vector<TutorialLayout>& tutorialLayouts() {
    static const std::vector<TutorialLayout> layouts = {
        {"blazewingUI/Ani_guild1.csb", true, {}},
        {"blazewingUI/Ani_guild2.csb", true, {}},
        {"blazewingUI/Ani_guildTips.csb",
         false,
         {{"skip_btn", {K::Button}}, {"txt_tips", {K::Text}}, {"guildTips", {K::Sprite}}}},
        {"blazewingUI/PopSettig.csb",
         false,
         {{"close_btn", {K::Button}},
          {"btn_define", {K::Button}},
          {"exit_btn", {K::Button}},
          {"continue_btn", {K::Button}},
          {"quitOut_btn", {K::Button}},
          {"openCheckBox_1", {K::CheckBox}},
          {"closeCheckBox_1", {K::CheckBox}},
          {"openCheckBox_2", {K::CheckBox}},
          {"closeCheckBox_2", {K::CheckBox}}}},
        {"blazewingUI/PopQuitOut.csb",
         false,
         {{"close_btn", {K::Button}}, {"btn_quit", {K::Button}}, {"btn_back", {K::Button}}}},
        {"blazewingUI/PopAboutUs.csb",
         false,
         {{"btn_define", {K::Button}},
          {"close_btn", {K::Button}},
          {"gName", {K::Text}},
          {"gVersion", {K::Text}}}},
        {"blazewingUI/PopZiXun.csb",
         false,
         {{"close_btn", {K::Button}},
          {"btn_tiJiao", {K::Button}},
          {"btn_QQ", {K::Button}},
          {"btn_telphone", {K::Button}},
          {"txt_mail", {K::Text}},
          {"inputTxt_advice", {K::TextInput}},
          {"inputTxt_telNum", {K::TextInput}}}},
    };
    return layouts;
}

// The layouts a screen shows on its pop-up layer, in the order they are added there.
struct ScreenLayouts {
    int tag;
    std::vector<const char*> layouts;
};

const std::vector<ScreenLayouts>& screenLayouts() {
    static const std::vector<ScreenLayouts> screens = {
        {3, {"blazewingUI/MainView.csb"}},
        {4, {"blazewingUI/MapSelectView.csb"}},
        {10, {"blazewingUI/RoleView.csb"}},
        // The badge screen, and the companion-weapon window it opens at step 4040.
        {9, {"blazewingUI/PopBadge.csb", "blazewingUI/PopOpenWeapon.csb"}},
    };
    return screens;
}

std::shared_ptr<const engine::LayoutFileData> parseAt(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return engine::parseLayoutFile(text.str(), path.string(), 0);
}

// The tree as the screen builds it: every nested file node replaced by the root of its file,
// named and tagged as the file node says (nesting is cut at a small depth, as a loop guard).
LayoutNodeData expanded(const LayoutNodeData& node, const fs::path& root, int depth = 0) {
    LayoutNodeData out = node;
    out.children.clear();
    if (node.kind == engine::LayoutNodeKind::File && depth < 8) {
        const std::string file = node.getString(engine::LayoutProp::File);
        if (auto nested = parseAt(root / file)) {
            out = expanded(nested->root, root, depth + 1);
            if (!node.name.empty()) out.name = node.name;
            if (node.tag) out.tag = node.tag;
            return out;
        }
    }
    for (const LayoutNodeData& child : node.children)
        out.children.push_back(expanded(child, root, depth));
    return out;
}

const LayoutNodeData* childNamed(const LayoutNodeData& node, const std::string& name) {
    for (const LayoutNodeData& child : node.children)
        if (child.name == name) return &child;
    return nullptr;
}

}  // namespace

void ContentChecker::checkTutorialContent() {
    for (const TutorialLayout& t : tutorialLayouts()) {
        auto data = loadScreenLayout(t.path);
        if (!data) continue;
        if (t.animated) requireFrames(t.path, *data);
        requireNodes(t.path, *data, t.nodes);
    }
    requireFiles("tutorial", "-",
                 {"ui/newbieGuide/cliper.png", "ui/newbieGuide/guide_bg.png",
                  "ui/roleImage/wizo.png", "ui/font/hkhb.fnt", "blazewingUI/font/wryhcu.fnt"});
    engine::ValueMap about = engine::plist::readMap(
        (fs::path(root_) / "about/about.plist").string(), engine::plist::Lookup::ExactPath);
    for (const char* key : {"game_name", "game_version"})
        if (about[key].asString().empty()) report("about/about.plist", key, "value is missing");

    // A screen not made yet has no layout: its steps are checked once it has one.
    for (const ScreenLayouts& screen : screenLayouts()) {
        if (!fileExists(screen.layouts.front())) continue;
        std::vector<std::shared_ptr<const LayoutNodeData>> shown;
        for (const char* layout : screen.layouts)
            if (fileExists(layout))
                if (auto data = parseAt(fs::path(root_) / layout))
                    shown.push_back(std::make_shared<const LayoutNodeData>(
                        expanded(data->root, fs::path(root_))));
        if (shown.empty()) continue;
        for (const NewbieGuide::Step& step : NewbieGuide::steps()) {
            if (step.screenTag != screen.tag) continue;
            const LayoutNodeData* target = nullptr;
            bool partial = false;
            if (step.kind == NewbieGuide::TargetKind::Find) {
                for (const auto& data : shown)
                    if (!target) target = data->findNamed(step.names.front());
                // The window opened over the badge screen holds the button of step 4040.
                if (step.step == 4040 && shown.size() > 1 &&
                    target != shown.back()->findNamed("buy_btn"))
                    report(screen.layouts.front(), step.step,
                           "\"buy_btn\" is found before the window's own");
            } else if (step.kind == NewbieGuide::TargetKind::Path) {
                const LayoutNodeData* node = nullptr;
                for (const auto& data : shown)
                    if (data->name == step.names.front()) node = data.get();
                for (std::size_t i = 1; node && i < step.names.size(); ++i) {
                    // A card's contents are added by the map screen; its slot is checked here.
                    if (step.names[i] == "*") {
                        partial = true;
                        break;
                    }
                    node = childNamed(*node, step.names[i]);
                }
                target = node;
            } else {
                continue;
            }
            if (!target)
                report(screen.layouts.front(), step.step, "tutorial target is not found");
            else if (!partial && target->tag.value_or(0) == 0)
                report(screen.layouts.front(), step.step,
                       "tutorial target \"" + target->name + "\" has tag 0");
        }
    }
}
