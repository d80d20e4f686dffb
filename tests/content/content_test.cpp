// The built sample content: every picture, sound and font the game asks for by name is there
// and decodes, backgrounds tile, fonts parse against their pages, particle and shader files
// load through the engine.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/OggVorbisInfo.h"
#include "engine/base/Ref.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Caches.h"
#include "engine/render/Font.h"
#include "engine/render/ImageFile.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"

namespace {

// Builds lists of content names from fixed strings and id ranges, then opens the files behind them
// and checks what they hold. Pictures, sounds and font descriptions are read by absolute path
// through full(), whereas particle files, shaders and the demo layout are given as relative names
// that the engine resolves against the resource root. The fixture must therefore have set that
// root before those engine calls run. The pixel checks share load() and stats(), which turn a file
// into an image and an image into a few comparable numbers.
const std::string kRoot = BW_CONTENT_DIR;

std::string full(const std::string& rel) { return kRoot + "/" + rel; }

std::string num(int n) { return std::to_string(n); }

// Every picture the game builds a path for, with the ids of the sample data.
std::vector<std::string> requiredImages() {
    // Names that follow no id pattern are spelled out here, relative to the content root. The
    // loops below append the numbered families, so a new hero, background or gift id means
    // changing a loop bound or id list, not this block.
    std::vector<std::string> v = {
        "blazewingUI/Common/bg.jpg", "blazewingUI/Common/gold.png", "blazewingUI/Common/gem.png",
        "blazewingUI/Common/expStone.png", "blazewingUI/Common/xuanLinHe.png", "blazewingUI/Common/cntNode.png",
        "blazewingUI/RoleView/expBook_s.png", "blazewingUI/RoleView/expBook_m.png", "blazewingUI/RoleView/expBook_b.png",
        "blazewingUI/RoleView/Tl_hp.png", "blazewingUI/RoleView/Tl_atk.png", "blazewingUI/RoleView/Tl_def.png",
        "blazewingUI/RoleView/Tl_bjl.png", "blazewingUI/BuyEp/ep_icon_1.png", "blazewingUI/BuyEp/ep_icon_2.png",
        "blazewingUI/BuyEp/ep_icon_3.png", "blazewingUI/PopTurntable/TelephoneBill.png",
        "blazewingUI/PopBuyFightTools/pic_fightForceUp.png", "blazewingUI/PopBuyFightTools/pic_fullSkill.png",
        "blazewingUI/PopBuyFightTools/btnFont_buy.png", "blazewingUI/PopBuyFightTools/btnFont_cancel.png",
        "blazewingUI/MainView/giftbag_17.png", "blazewingUI/MainView/giftbagTitle_17.png",
        "blazewingUI/MainView/headPicBase.png", "blazewingUI/MainView/lockPic.png", "blazewingUI/PopGift/font_gold.png",
        "blazewingUI/PopGift/font_gem.png", "blazewingUI/PopGift/font_xuanLinHe.png",
        "blazewingUI/PopGiftType_5/Font_battleBoxTips.png", "blazewingUI/PopGiftType_5/title_battleBox.png",
        "blazewingUI/PopStoreObject_1/pic_gold_b.png", "blazewingUI/PopStoreObject_1/pic_gold_s.png",
        "blazewingUI/PopStoreObject_1/picGem_b.png", "blazewingUI/PopStoreObject_1/picGem_s.png",
        "blazewingUI/LollipopExchange/lollipop.png", "blazewingUI/MedalRoulette/medal.png",
        "ui/loading/loading_bg.jpg", "ui/loading/LOGO_img.png", "ui/loading/loadingBase.png",
        "ui/loading/loadingCircle.png", "ui/monsterHp_bg.png", "ui/monsterHp.png", "ui/common/hintBg.png",
        "ui/newbieGuide/cliper.png", "ui/newbieGuide/guide_bg.png", "ui/roleImage/wizo.png",
        "ui/roleImage/boss_a.png", "ui/roleImage/boss_b.png", "res/bgs/zezao_2.png",
        "blazewingUI/loading/youxitixing_1.png", "blazewingUI/PopBossFrame/bossHead_0.png",
        "blazewingUI/PopBossFrame/bossHead_15.png", "blazewingUI/PopBossFrame/bossHead_16.png",
        "ui/mapSelect/areaBoss_105.png", "ui/mapSelect/areaBoss_106.png",
        "blazewingUI/PopBuyFightTools/title_atkUp.png", "blazewingUI/PopBuyFightTools/title_fullSkill.png",
        "blazewingUI/PopBuyFightTools/title_bigSkill.png", "res/model_monster_boss_jy.png",
        "res/model_monster_boss_boss.png", "res/daoju/daoju_lizi/spark.png",
    };
    // Each hero adds 12 pictures of its own, 5 skill icons and 3 fighting-skill icons, 20 in all
    // and 100 for the five heroes.
    for (int h = 1; h <= 5; ++h) {
        for (const char* p : {"blazewingUI/HeroPic/role", "blazewingUI/HeroPic/robbot", "blazewingUI/HeroPic/name",
                              "blazewingUI/HeroPic/headNamePic_", "blazewingUI/PopLevelUp/rolePic_",
                              "blazewingUI/PopHeroHpTitle/hero_avatar_", "ui/hero/hero_", "blazewingUI/Common/chips_",
                              "blazewingUI/PopBuyChips/font_", "blazewingUI/PopOpenWeapon/weaponPic",
                              "blazewingUI/PopLimitTimeGift/font_weaponTitle", "res/model_hero_"})
            v.push_back(p + num(h) + ".png");
        // Skill ids are hero * 100 + slot: hero 3 with slot 2 gives skill_302.png. Slots 4 and 5
        // have no entry under ui/fighingSkill, hence the k <= 3 test below.
        for (int k = 1; k <= 5; ++k) {
            v.push_back("ui/skill/skill_" + num(h * 100 + k) + ".png");
            if (k <= 3) v.push_back("ui/fighingSkill/skill_" + num(h * 100 + k) + ".png");
        }
    }
    // Bodies 17 to 22 are not in this list. They are decoded by the boss size comparison, which
    // runs from 11 to 22.
    for (int m = 11; m <= 16; ++m) v.push_back("res/model_monster_" + num(m) + ".png");
    for (int a = 51; a <= 55; ++a) v.push_back("res/model_shenqi/model_shenqi_" + num(a) + ".png");
    for (int q = 1; q <= 3; ++q) v.push_back("blazewingUI/PopWeapon/quality_" + num(q) + ".png");
    // Each background needs its map picture and four scene layers, for example scene/scene2_3.png
    // for layer 3 of background 2.
    for (int bg = 1; bg <= 3; ++bg) {
        v.push_back("ui/mapSelect/map_bg_" + num(bg) + ".png");
        for (int layer = 1; layer <= 4; ++layer) v.push_back("scene/scene" + num(bg) + "_" + num(layer) + ".png");
    }
    // These ids have gaps, so they are listed instead of counted. Each one needs both the icon and
    // its title, and adding an id here asks for two files.
    for (int id : {21, 22, 23, 24, 7, 4, 8, 5}) {
        v.push_back("blazewingUI/TopGiftIcoin/topGift_" + num(id) + ".png");
        v.push_back("blazewingUI/TopGiftIcoin/topGift_title_" + num(id) + ".png");
    }
    for (int t : {1, 2, 3, 10, 9}) {
        v.push_back("blazewingUI/BottomGiftIcoin/bottomGift_" + num(t) + ".png");
        v.push_back("blazewingUI/BottomGiftIcoin/bottomGift_title_" + num(t) + ".png");
    }
    for (int style = 1; style <= 7; ++style)
        for (const char* pic : {"title", "pic"}) v.push_back("blazewingUI/PopGiftType_" + num(style) + "/" + pic + ".png");
    // The std::string around the folder is needed: adding two char pointers does not compile, and
    // m is a plain const char*.
    for (const char* m : {"bullet_hero", "bullet_hero_wave", "missile_hero", "laser_hero", "bullet_pierce",
                          "bullet_pierce_wave", "bullet_artifact", "missile_artifact", "bullet_mob", "missile_mob",
                          "lob_mob", "laser_mob", "bullet_boss", "laser_boss"})
        v.push_back(std::string("res/bullet/") + m + ".png");
    for (int t = 1; t <= 6; ++t) v.push_back("res/daoju/daoju_" + num(t) + ".png");
    for (int n = 1; n <= 5; ++n) v.push_back("res/hit_effect/hit_effect_" + num(n) + "_1.png");
    return v;
}

std::vector<std::string> requiredSounds() {
    // Bare names without folder or extension; the sound test adds "sound/" and ".ogg". The name
    // itself also decides which length limits apply, through isMusic().
    std::vector<std::string> v = {"bgm_main", "bgm_battle", "bgm_bossbattle", "fail-loop", "resurrection-loop",
                                  "common_button", "common_backbutton", "start_fight", "wingcry", "buy_success",
                                  "get_something", "levelup", "updateskill_success", "lucky_draw", "win", "selHero",
                                  "light_Runes", "flyOut", "battleend", "aoyi3", "baoza_01sound", "baoza_02sound",
                                  "dropProps", "gitProps", "hero_skill1"};
    for (int n = 1; n <= 5; ++n) {
        v.push_back("sfxfect_" + num(n));
        v.push_back("hit_effect_" + num(n) + "sfx");
        v.push_back("bullet_hit_" + num(n));
    }
    return v;
}

// rfind with position 0 can match only at the start, so it works as a prefix test, while "-loop"
// may stand anywhere. bgm_main and fail-loop count as music, battleend as an effect.
bool isMusic(const std::string& name) {
    return name.rfind("bgm_", 0) == 0 || name.find("-loop") != std::string::npos;
}

// All fields stay 0 for an image without a pixel that counts, so a caller cannot tell such a mean
// from true black unless it looks at visible too.
struct Stats {
    double r = 0, g = 0, b = 0;  // mean colour over visible pixels
    int visible = 0;
    int distinct = 0;  // distinct colours (with alpha) of the non-transparent pixels, capped
};

// Walks the RGBA bytes once with two alpha thresholds. A pixel with alpha 100 adds its colour to
// the distinct set but is left out of visible and of the mean, so soft edges and faint glows do
// not shift a ship's average colour.
Stats stats(const engine::RgbaImage& img) {
    Stats s;
    std::set<uint32_t> colours;
    // Written as i + 3 < size and not i < size - 3, because the size is unsigned and the
    // subtraction would wrap round for an empty image.
    for (std::size_t i = 0; i + 3 < img.pixels.size(); i += 4) {
        const uint8_t* p = &img.pixels[i];
        // The set stops growing at 64 entries, which keeps large photos cheap; callers ask for no
        // more than 4. The casts to uint32_t come before the shifts because a byte promotes to
        // int, and 255 << 24 does not fit a signed 32-bit int.
        if (p[3] > 0 && colours.size() < 64)
            colours.insert(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        if (p[3] < 128) continue;
        ++s.visible;
        s.r += p[0];
        s.g += p[1];
        s.b += p[2];
    }
    // Until here r, g and b hold sums. The guard avoids dividing by zero when no pixel reached
    // alpha 128.
    if (s.visible) {
        s.r /= s.visible;
        s.g /= s.visible;
        s.b /= s.visible;
    }
    s.distinct = int(colours.size());
    return s;
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns an image. After a failed read the test goes on with whatever the reader
// left in img.
engine::RgbaImage load(const std::string& rel) {
    engine::RgbaImage img;
    EXPECT_TRUE(engine::readImageFile(full(rel), img)) << rel;
    return img;
}

// Points the process-wide Files instance at the built content for one test and undoes this
// afterwards. Tests that pass relative names to the engine depend on it.
class ContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Files::instance().clearSearchPaths();
        engine::Files::instance().setResourceRoot(kRoot);
    }
    void TearDown() override {
        // The pool is drained first because objects waiting in it may still hold fonts or
        // textures, and the purge below is for cache entries that nothing uses any more.
        engine::ReleasePool::instance().drain();
        engine::BitmapFontCache::instance().clear();
        engine::purgeUnusedCaches();
        engine::Files::instance().setResourceRoot("");
    }
};

TEST_F(ContentTest, EveryRequiredPictureDecodesAndShowsSomething) {
    for (const std::string& rel : requiredImages()) {
        engine::RgbaImage img;
        // A missing file ends the test here, since the numbers below would mean nothing without an
        // image. The looser EXPECT checks let the loop go on and report several poor pictures in
        // one run.
        ASSERT_TRUE(engine::readImageFile(full(rel), img)) << rel << " is missing or does not decode";
        EXPECT_GT(img.width, 0) << rel;
        // The visible limit is half a percent of the area. For a 180 x 110 picture that is 19800 /
        // 200 = 99, so at least 100 pixels must have alpha 128 or more.
        Stats s = stats(img);
        // A picture, not an empty or single-colour box.
        EXPECT_GT(s.visible, img.width * img.height / 200) << rel << " is almost transparent";
        // Alpha is part of the colour here, so plain white lettering passes if its smoothed edges
        // bring at least three further alpha levels.
        EXPECT_GE(s.distinct, 4) << rel << " is a flat colour";
    }
}

TEST_F(ContentTest, PicturesHaveTheSizesTheGameLaysOutWith) {
    struct Case {
        const char* path;
        int width, height;
    };
    // The loading picture is smaller than the window on purpose of its scale: 933 * 1.43 is about
    // 1334 and 525 * 1.43 about 751, which covers 1334 x 750.
    const Case cases[] = {
        {"ui/loading/loading_bg.jpg", 933, 525},   // shown at 1.43 to fill the window
        {"blazewingUI/Common/bg.jpg", 1334, 750},  // the notice page covers the window
        {"res/bgs/zezao_2.png", 1334, 750},
        {"res/model_hero_1.png", 180, 110},        // hero model boxes
        {"res/model_monster_15.png", 420, 320},    // boss models
        {"res/model_monster_16.png", 440, 330},
        {"ui/hero/hero_3.png", 210, 143},          // carousel touch box
    };
    for (const Case& c : cases) {
        engine::RgbaImage img = load(c.path);
        EXPECT_EQ(img.width, c.width) << c.path;
        EXPECT_EQ(img.height, c.height) << c.path;
    }
}

TEST_F(ContentTest, BossesAreLargerThanOrdinaryMonsters) {
    // The start values lie beyond any real area on either side, so the first boss and the first
    // ordinary body replace them.
    int smallestBoss = 1 << 30, largestOrdinary = 0;
    for (int m = 11; m <= 22; ++m) {
        engine::RgbaImage img = load("res/model_monster_" + num(m) + ".png");
        int area = img.width * img.height;
        if (m == 15 || m == 16) smallestBoss = std::min(smallestBoss, area);
        else largestOrdinary = std::max(largestOrdinary, area);
    }
    // With the boss sizes checked above, 420 * 320 = 134400 is the smaller one, so each ordinary
    // picture must stay below 67200 pixels, for instance 250 x 260.
    EXPECT_GT(smallestBoss, 2 * largestOrdinary);
}

TEST_F(ContentTest, HeroShipsHaveDistinctColours) {
    std::vector<Stats> ships;
    for (int h = 1; h <= 5; ++h) ships.push_back(stats(load("res/model_hero_" + num(h) + ".png")));
    // j starts at i + 1, so five ships give ten pairs and no ship is compared with itself.
    for (std::size_t i = 0; i < ships.size(); ++i)
        for (std::size_t j = i + 1; j < ships.size(); ++j) {
            // Sums the channel differences of the mean colours. Means of (200, 80, 60) and (190,
            // 90, 55) give 10 + 10 + 5 = 25 and fail, although the shapes may differ: only colour
            // is judged.
            double d = std::fabs(ships[i].r - ships[j].r) + std::fabs(ships[i].g - ships[j].g) +
                       std::fabs(ships[i].b - ships[j].b);
            EXPECT_GT(d, 30) << "heroes " << i + 1 << " and " << j + 1 << " look alike";
        }
}

// The scrolling backgrounds place copies 1800 px apart: the last column must continue into the
// first one, and the layers above the sky must let the sky through.
TEST_F(ContentTest, BackgroundLayersTileHorizontally) {
    for (int bg = 1; bg <= 3; ++bg) {
        for (int layer = 1; layer <= 4; ++layer) {
            std::string rel = "scene/scene" + num(bg) + "_" + num(layer) + ".png";
            engine::RgbaImage img = load(rel);
            // The size must hold before any pixel is read. px() does no bounds check, and the
            // inner seam below uses the fixed columns 899 and 900.
            ASSERT_EQ(img.width, 1800) << rel;
            ASSERT_EQ(img.height, 750) << rel;
            // Rows are stored one after another with four bytes a pixel; c picks the channel, 3
            // being alpha. The size_t cast makes the index arithmetic unsigned and wide before the
            // multiplication.
            auto px = [&](int x, int y, int c) { return int(img.pixels[(std::size_t(y) * img.width + x) * 4 + c]); };
            // Adds the differences of all four channels over two columns and divides by the
            // height, giving a mean step per row between 0 and 4 * 255 = 1020.
            auto seam = [&](int a, int b) {
                double sum = 0;
                for (int y = 0; y < img.height; ++y)
                    for (int c = 0; c < 4; ++c) sum += std::abs(px(a, y, c) - px(b, y, c));
                return sum / img.height;
            };
            // Across the wrap the step is like the step between two inner neighbours.
            double across = seam(img.width - 1, 0), inside = seam(899, 900);
            // The inner step sets the scale, so a busy layer may have a rougher wrap than a smooth
            // one. With inside = 4 the wrap must stay under 20; the added 8 leaves some room where
            // the inner neighbours are equal.
            EXPECT_LT(across, inside * 3 + 8) << rel;
            int transparent = 0;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; x += 10) transparent += px(x, y, 3) < 16;
            if (layer == 1) {
                EXPECT_EQ(transparent, 0) << rel << ": the far sky is opaque";
            } else {
                // Every tenth column is sampled, 180 * 750 = 135000 pixels, and the limit is
                // 67500. More than half of the samples must therefore have alpha below 16.
                // Changing the step of 10 in the loop means changing the divisor here as well.
                EXPECT_GT(transparent, img.height * img.width / 10 / 2) << rel << ": a near layer hides the sky";
            }
        }
    }
}

TEST_F(ContentTest, EverySoundIsAnOggVorbisStreamOfSensibleLength) {
    for (const std::string& name : requiredSounds()) {
        engine::OggVorbisInfo info;
        ASSERT_TRUE(engine::readOggVorbisInfo(full("sound/" + name + ".ogg"), info)) << name;
        EXPECT_GT(info.sampleRate, 8000u) << name;
        // The two ranges overlap between 2 and 3 seconds, so a sound of 2.5 s passes under either
        // kind, while one of 3.5 s passes only as music.
        if (isMusic(name)) {
            EXPECT_GE(info.durationSeconds(), 2.0) << name << " is too short for a loop";
            EXPECT_LE(info.durationSeconds(), 120.0) << name << " is longer than a theme";
        } else {
            EXPECT_GT(info.durationSeconds(), 0.02) << name;
            EXPECT_LE(info.durationSeconds(), 3.0) << name << " is too long for an effect";
        }
    }
}

TEST_F(ContentTest, DejaVuShipsUnderItsOwnNameAndIsTheDefaultFont) {
    EXPECT_TRUE(std::filesystem::is_regular_file(full("fonts/DejaVuSans.ttf")));
    // The layouts' font name belongs to another typeface: it must not be shipped under it,
    // so labels asking for it fall back to the default font.
    EXPECT_FALSE(std::filesystem::exists(full("ui/font/MyriadPro-Bold.ttf")));
    std::string path = engine::FontCache::instance().defaultFontPath();
    // Both sides are normalised because the same file can be spelled differently, for instance
    // with ".." in the content root or through a symbolic link, and a plain string comparison
    // would then fail.
    EXPECT_EQ(std::filesystem::weakly_canonical(path), std::filesystem::weakly_canonical(full("fonts/DejaVuSans.ttf")));
}

TEST_F(ContentTest, BitmapFontsParseAndTheirGlyphsLieOnThePage) {
    for (const char* fnt : {"ui/font/hkhb.fnt", "blazewingUI/font/wryhcu.fnt", "blazewingUI/font/goldnum.fnt"}) {
        std::ifstream in(full(fnt));
        ASSERT_TRUE(in) << fnt;
        std::stringstream text;
        text << in.rdbuf();
        std::string folder = full(fnt);
        // Keeps the trailing slash, so ".../ui/font/hkhb.fnt" becomes ".../ui/font/" and the page
        // file name can be appended directly.
        folder = folder.substr(0, folder.find_last_of('/') + 1);
        std::string error;
        engine::RefPtr<engine::BitmapFont> font;
        engine::BitmapFont* raw = engine::BitmapFont::parse(text.str(), folder, &error);
        ASSERT_NE(raw, nullptr) << fnt << ": " << error;
        // parse() hands over a reference that the caller must give back. The RefPtr takes its own
        // first and the raw one is released after that; the other way round the count could reach
        // zero and leave a dangling pointer. From here on the font is also freed when an ASSERT
        // leaves the test early.
        font.reset(raw);
        raw->release();
        // One page is required because the glyph rectangles below are all measured against page 0.
        ASSERT_EQ(font->getPageCount(), 1u) << fnt;
        engine::RgbaImage page;
        ASSERT_TRUE(engine::readImageFile(folder + font->getPageFile(0), page)) << fnt;
        // The characters are all ASCII, which is why char(c) in the messages loses nothing.
        for (char32_t c : std::u32string(U"0123456789+-/:%AZaz ")) {
            const engine::BitmapGlyph* g = font->getGlyph(c);
            ASSERT_NE(g, nullptr) << fnt << " lacks " << char(c);
            EXPECT_GT(g->xAdvance, 0) << fnt << " " << char(c);
            // A glyph may touch the edge: x 500 with width 12 just fits a page 512 wide, x 501
            // does not.
            EXPECT_LE(g->source.origin.x + g->source.size.width, page.width) << fnt;
            EXPECT_LE(g->source.origin.y + g->source.size.height, page.height) << fnt;
            // A space has nothing to draw and may have an empty rectangle, but it still passed the
            // advance check above, so it moves the text on.
            if (c != U' ') {
                EXPECT_GT(g->source.size.width, 0) << fnt << " " << char(c);
            }
        }
        // Digits of a number font line up: same advance, so counters do not jitter.
        EXPECT_EQ(font->getGlyph(U'0')->xAdvance, font->getGlyph(U'8')->xAdvance) << fnt;
        EXPECT_GT(font->measure(U"12345"), font->measure(U"1")) << fnt;
    }
}

TEST_F(ContentTest, PickUpTrailsLoadWithTheirTexture) {
    for (const char* name : {"dju_jiaxue", "dju_hong", "dju_lan", "dju_aoyi"}) {
        std::string rel = std::string("res/daoju/daoju_lizi/") + name + ".plist";
        engine::ValueMap map = engine::plist::readMap(rel);
        ASSERT_FALSE(map.empty()) << rel;
        // The map is parsed here by itself so that a bad rate or lifetime is reported as such,
        // before the emitter built from the same file is checked for its texture.
        engine::ParticleConfig config = engine::ParticleConfig::fromMap(map);
        EXPECT_GT(config.emissionRate, 0) << rel;
        EXPECT_GT(config.lifetime, 0) << rel;
        engine::ParticleEmitter* emitter = engine::ParticleEmitter::create(rel);
        ASSERT_NE(emitter, nullptr) << rel;
        EXPECT_NE(emitter->getTexture(), nullptr) << rel << ": texture beside the file";
    }
}

TEST_F(ContentTest, ShaderFilesMakeTheGreyAndNormalPrograms) {
    struct Case {
        const char* fragment;
        engine::ColorFilter filter;
    };
    // Both programs share one vertex shader. The filter must follow from the fragment file, as
    // nothing else differs between the two calls.
    for (const Case& c : {Case{"gray.fsh", engine::ColorFilter::Gray}, Case{"revert.fsh", engine::ColorFilter::None}}) {
        engine::ShaderProgram* program = engine::ShaderProgram::createWithFiles("shader.vsh", c.fragment);
        ASSERT_NE(program, nullptr) << c.fragment;
        EXPECT_EQ(program->getColorFilter(), c.filter) << c.fragment;
        // Written against the names the engine binds.
        for (const char* name : {engine::ShaderProgram::kAttributePosition, engine::ShaderProgram::kAttributeColor,
                                 engine::ShaderProgram::kAttributeTexCoord, engine::ShaderProgram::kUniformMatrix})
            EXPECT_NE(program->getVertexSource().find(name), std::string::npos) << name;
        // This is a plain text search, so it shows that the name occurs in the source, not that
        // the shader compiles.
        EXPECT_NE(program->getFragmentSource().find(engine::ShaderProgram::kUniformSampler), std::string::npos);
    }
}

// The showcase's layout: its images exist (a missing one would leave an empty sprite) and
// the two ranges the demo plays are there with real lengths.
TEST_F(ContentTest, DemoLayoutBuildsWithItsImagesAndRanges) {
    // Starts as null so that the ASSERT below notices when the loader sets no timeline.
    engine::Timeline* timeline = nullptr;
    engine::Node* root = engine::LayoutLoader::createNodeWithTimeline("demo/demo.csb", &timeline);
    ASSERT_NE(root, nullptr);
    ASSERT_NE(timeline, nullptr);
    for (const char* range : {"open", "idle"}) {
        EXPECT_TRUE(timeline->hasAnimationInfo(range)) << range;
        EXPECT_GT(timeline->getDuration(range), 0.2f) << range;
    }
    // The count keeps the texture check from passing on nothing: without a sprite among the direct
    // children the loop would never reach its EXPECT. Sprites nested deeper are neither counted
    // nor checked.
    int sprites = 0;
    for (engine::Node* child : root->getChildren()) {
        if (auto* s = dynamic_cast<engine::Sprite*>(child)) {
            ++sprites;
            EXPECT_NE(s->getTexture(), nullptr) << child->getName();
        }
    }
    EXPECT_GE(sprites, 6);
    for (const char* file : {"demo/engine_trail.plist", "demo/sparks.plist"}) {
        engine::ParticleEmitter* emitter = engine::ParticleEmitter::create(file);
        ASSERT_NE(emitter, nullptr) << file;
        EXPECT_GT(emitter->getConfig().emissionRate, 0) << file;
        EXPECT_NE(emitter->getTexture(), nullptr) << file;
    }
}

}  // namespace
