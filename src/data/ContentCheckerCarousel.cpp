// The content of the hero carousel and the currency bar: the selection frame and the bar
// layouts with every node the code looks up (of the kind it casts to), their timelines, the
// portraits, name pictures and lock picture of the five heroes, the bar's fonts and hint
// picture, their texts and their sounds.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using K = engine::LayoutNodeKind;

namespace {

struct Need {
    const char* name;
    std::vector<K> kinds;  // empty: any kind
    const char* inside = nullptr;
};

struct CarouselLayout {
    const char* path;
    std::vector<Need> nodes;
};

const std::vector<CarouselLayout>& carouselLayouts() {
    static const std::vector<CarouselLayout> layouts = {
        {"blazewingUI/Ani_roleChooseFrame.csb",
         {{"container_headName", {K::Sprite, K::ImageView}}}},
        {"blazewingUI/Component_res.csb",
         {{"res_gold", {}},
          {"res_gem", {}},
          {"add_btn", {K::Button}, "res_gold"},
          {"add_btn", {K::Button}, "res_gem"},
          {"goldNum", {K::BitmapText}, "res_gold"},
          {"gemNum", {K::BitmapText}, "res_gem"},
          {"gold_icon", {}, "res_gold"},
          {"gem_icon", {}, "res_gem"}}},
    };
    return layouts;
}

bool accepts(const std::vector<K>& kinds, K kind) {
    if (kinds.empty()) return true;
    for (K k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

void ContentChecker::checkCarouselContent() {
    for (const CarouselLayout& l : carouselLayouts()) {
        std::string text;
        if (!fileExists(l.path) ||
            !engine::Files::instance().readTextAt((fs::path(root_) / l.path).string(), text)) {
            report(l.path, "-", "missing layout");
            continue;
        }
        auto data = engine::parseLayoutFile(text, l.path, 0);
        if (!data) {
            report(l.path, "-", "layout cannot be parsed");
            continue;
        }
        // Both timelines are played: the frame's once per step, the bar's in a loop.
        if (data->timeline->endFrame <= 0) report(l.path, "-", "timeline has no frames");
        for (const Need& need : l.nodes) {
            const LayoutNodeData* scope = &data->root;
            std::string path = need.name;
            if (need.inside) {
                scope = data->root.findNamed(need.inside);
                path = std::string(need.inside) + "/" + need.name;
                if (!scope) continue;  // reported as its own need
            }
            const LayoutNodeData* node = scope->findNamed(need.name);
            if (!node)
                report(l.path, path, "node is missing");
            else if (!accepts(need.kinds, node->kind))
                report(l.path, path, "node is of the wrong kind");
        }
    }

    for (int hero = 1; hero <= 5; ++hero) {
        const std::string id = std::to_string(hero);
        for (const std::string& picture :
             {"ui/hero/hero_" + id + ".png", "blazewingUI/HeroPic/headNamePic_" + id + ".png"})
            if (!fileExists(picture))
                report("carousel", hero, "picture " + picture + " is missing");
    }
    for (const char* file :
         {"blazewingUI/MainView/lockPic.png", "blazewingUI/Common/cntNode.png",
          "ui/common/hintBg.png", "blazewingUI/font/goldnum.fnt", "blazewingUI/font/wryhcu.fnt"})
        if (!fileExists(file)) report("carousel", "-", std::string(file) + " is missing");
    for (const char* name : {"selHero", "common_button"})
        if (!fileExists(std::string("sound/") + name + ".ogg"))
            report("carousel", "-", std::string("sound sound/") + name + ".ogg is missing");

    // The points hint is built around the number from these two texts.
    std::string text;
    engine::Value table;
    if (engine::Files::instance().readTextAt((fs::path(root_) / "data/text.plist").string(), text))
        engine::plist::parse(text, table);
    for (const char* key : {"awardHint", "addIntegralHint"})
        if (!table.isMap() || table.asMap().find(key) == table.asMap().end())
            report("data/text.plist", key, "text is missing (the points hint needs it)");
}
