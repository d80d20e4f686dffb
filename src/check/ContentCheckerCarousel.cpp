// The content of the hero carousel and the currency bar: the selection frame and the bar
// layouts with every node the code looks up (of the kind it casts to), their timelines, the
// portraits, name pictures and lock picture of the five heroes, the bar's fonts and hint
// picture, their texts and their sounds.

#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/layout/LayoutData.h"

using K = engine::LayoutNodeKind;

namespace {

using Need = ContentChecker::LayoutNeed;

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

}  // namespace

void ContentChecker::checkCarouselContent() {
    for (const CarouselLayout& l : carouselLayouts()) {
        auto data = loadScreenLayout(l.path);
        if (!data) continue;
        // Both timelines are played: the frame's once per step, the bar's in a loop.
        requireFrames(l.path, *data);
        requireNodes(l.path, *data, l.nodes);
    }

    for (int hero = 1; hero <= 5; ++hero) {
        const std::string id = std::to_string(hero);
        for (const std::string& picture :
             {"ui/hero/hero_" + id + ".png", "blazewingUI/HeroPic/headNamePic_" + id + ".png"})
            requireFile("carousel", hero, "picture", picture);
    }
    requireFiles(
        "carousel", "-",
        {"blazewingUI/MainView/lockPic.png", "blazewingUI/Common/cntNode.png",
         "ui/common/hintBg.png", "blazewingUI/font/goldnum.fnt", "blazewingUI/font/wryhcu.fnt"});
    requireSounds("carousel", {"selHero", "common_button"});

    // The points hint is built around the number from these two texts.
    requireTexts("data/text.plist", {"awardHint", "addIntegralHint"}, "the points hint needs it");
}
