// The level map: pages of level cards, the lit next level, difficulty switching, star boxes,
// time-limited gifts, the gift-offer icons, level choice and the next-level helpers. The
// shipped layouts with small tables of levels; frames and the wall clock are the test's.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "autoplay/Pilot.h"
#include "engine/base/Time.h"
#include "engine/event/EventHub.h"
#include "engine/io/Plist.h"
#include "engine/layout/Timeline.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/WindowFixture.h"
#include "loading/Autoplay.h"
#include "support/SingletonSwap.h"
#include "ui/PopQuitGame.h"
#include "ui/PopStarAward.h"
#include "ui/PopWin.h"
#include "views/MapSelect.h"

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

// The starting wall-clock time in seconds. The test clock runs in milliseconds, so SetUp
// multiplies it by 1000, while UserData::firstEnterMapSelectTime is compared with it directly and
// is therefore in seconds.
constexpr int64_t kStartSeconds = 1700000000;

// Builds one row of the level table. The name is made from both ids, for example "Area 1 level
// 1004", so a test that reads the map's title can tell exactly which row it came from. Every row
// carries a bossId, including those whose card is expected to show no boss.
Value level(int id, int areaId, int bg, int bossId) {
    return ValueMap{{"id", id},
                    {"name", "Area " + std::to_string(areaId) + " level " + std::to_string(id)},
                    {"bg", bg},
                    {"areaId", areaId},
                    {"bossId", bossId},
                    {"enemyLevel", 1}};
}

// Area 1: 1004 … 1010 (so its seventh card is level 1010); area 2: 2001 … 2007; area 3: one
// level more than the screen has slots; the tutorial level 1000.
std::map<std::string, ValueList> tables() {
    std::map<std::string, ValueList> t;
    // The tutorial level sits alone in area 0, apart from the areas the tests page through, and
    // the next-level test expects nothing to follow it.
    ValueList maps{level(1000, 0, 1, 105)};
    // The background alternates between 1 and 2: level 1004 gets 1 + 0 = 1 and level 1005 gets 1 +
    // 1 = 2.
    for (int id = 1004; id <= 1010; ++id) maps.push_back(level(id, 1, 1 + id % 2, 105));
    for (int id = 2001; id <= 2007; ++id) maps.push_back(level(id, 2, 3, 106));
    // Eight rows for the seven card slots; the surplus row 3008 is what the missing-slot test
    // needs. It is also the last level of the last area, which the next-level tests rely on.
    for (int id = 3001; id <= 3008; ++id) maps.push_back(level(id, 3, 3, 106));
    t["sys_maps.xml"] = maps;
    // Area 1 has two star boxes on normal difficulty, at 9 and 15 stars. The third row belongs to
    // difficulty 1, so a map in normal mode must not pick it up. Award 50 pays 120 and award 51
    // pays 900, different enough for the box texts to show which row was used.
    t["sys_areaawards.xml"] = {ValueMap{{"id", 50},
                                        {"areaId", 1},
                                        {"difficulty", 0},
                                        {"star", 9},
                                        {"awardType", 2},
                                        {"awardValue", 120}},
                               ValueMap{{"id", 51},
                                        {"areaId", 1},
                                        {"difficulty", 0},
                                        {"star", 15},
                                        {"awardType", 1},
                                        {"awardValue", 900}},
                               ValueMap{{"id", 52},
                                        {"areaId", 1},
                                        {"difficulty", 1},
                                        {"star", 3},
                                        {"awardType", 1},
                                        {"awardValue", 10}}};
    // Limits are in seconds from the first visit. 1800 is half an hour and 3700 is 1:01:40, so
    // there is a span in which level 1004's gift has run out and level 1005's has not. Level 1006
    // has no row and must show no gift.
    t["sys_timelimitpassawards.xml"] = {ValueMap{{"id", 1},
                                                 {"areaId", 1},
                                                 {"checkId", 1004},
                                                 {"time", 1800},
                                                 {"mode", 0},
                                                 {"award", "1:100"}},
                                        ValueMap{{"id", 2},
                                                 {"areaId", 1},
                                                 {"checkId", 1005},
                                                 {"time", 3700},
                                                 {"mode", 0},
                                                 {"award", "2:10"}}};
    t["sys_heros.xml"] = {ValueMap{{"id", 2}, {"hpBase", 100}},
                          ValueMap{{"id", 4}, {"hpBase", 100}}};
    return t;
}

// Shared setup for the map tests. The map keeps its mode and area in static members, so the
// fixture resets them on both sides of each test; otherwise a test would start on the page and
// difficulty the one before it left behind.
class MapSelectTest : public windowtest::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tables are moved into the closure, so the loader does not depend on a local that is
        // gone by the time it is called. A table without an entry here loads as an empty list
        // instead of failing.
        bwtest::installSingleton<Sys>(Sys::load([t = tables()](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? ValueList{} : it->second;
        }));
        nowMillis_ = kStartSeconds * 1000;
        // The clock reads nowMillis_ through this, so a test moves time by changing the member.
        // The closure must not outlive the fixture, which is why TearDown replaces it.
        engine::setWallClockForTesting([this] { return nowMillis_; });
        // Neither normal (0) nor hard (1), so a test that finds mode 0 after opening the map knows
        // the map chose it and did not merely inherit it.
        MapSelect::mode = 2;
        MapSelect::areaId = 0;
        UserData::firstEnterMapSelectTime = 0;
        // Only the map is built for real. Any other destination becomes an empty named scene, so a
        // test can check where the map leads without loading that screen's layouts and data.
        SceneLoader::setScreenFactory([](SceneDef def, const Value&) -> engine::Scene* {
            if (def == MAP_SELECT) return MapSelect::createScene();
            engine::Scene* scene = engine::Scene::create();
            scene->setName("SceneDef " + std::to_string(def));
            return scene;
        });
    }

    void TearDown() override {
        // An empty function takes the place of the closure that points at this fixture, before the
        // fixture is destroyed.
        engine::setWallClockForTesting({});
        MapSelect::mode = 2;
        MapSelect::areaId = 0;
        UserData::firstEnterMapSelectTime = 0;
        WindowTest::TearDown();
    }

    UserData* user() { return UserData::getInstance(); }

    // Records stars directly in the user's data for difficulty d, normal by default. A page
    // already on screen is not told, so tests call this before openMap or follow it with
    // updatePage.
    void star(int levelId, int stars, int d = 0) {
        user()->getMapDataByDifficulty(d).setMapStar(levelId, stars);
    }

    // Opens the map and waits until its cards have grown in.
    MapSelect* openMap() {
        // The screen needs a few frames before the public layer is the new map. The cast gives
        // null when some other layer is there, and settlePage then waits so that taps aimed at
        // card centres hit cards of full size.
        SceneLoader::loadScene(MAP_SELECT, Value());
        frames(3);
        map_ = dynamic_cast<MapSelect*>(PublicPopWin::Publiclayer);
        settlePage();
        return map_;
    }
    // Needed after each page change whose cards are then tapped or measured, not only after
    // opening.
    void settlePage() { frames(45); }

    engine::Node* card(int k) const { return map_->getCard(k); }
    engine::ui::Widget* cardTouch(int k) const {
        return dynamic_cast<engine::ui::Widget*>(BaseUI::seekNodeByName(card(k), "touchLayout"));
    }
    // A card is lit when its touch area accepts touches. A missing card or touch area also counts
    // as not lit, so a test that expects dark cards should check separately that the cards exist.
    bool lit(int k) const {
        engine::ui::Widget* t = cardTouch(k);
        return t && t->isTouchEnabled();
    }
    // A missing node reads as not shown, so a false result alone does not prove that the node is
    // there and hidden.
    bool shown(engine::Node* parent, const char* name) const {
        engine::Node* n = BaseUI::seekNodeByName(parent, name);
        return n && n->isVisible();
    }
    // Adds one for each visible star node; the bool from shown converts to 0 or 1.
    int starsShown(int k) const {
        int n = 0;
        for (const char* s : {"star_1", "star_2", "star_3"}) n += shown(card(k), s);
        return n;
    }
    void tapNode(engine::Node* node) {
        // ASSERT leaves only this helper. The failure is recorded, but the calling test carries on
        // with its next statement.
        ASSERT_NE(node, nullptr);
        touch(centreOf(node));
    }
    // Taps a named node and runs one frame so the effect of the tap can be checked. Cards that
    // come in with a new page still need settlePage.
    void press(const char* name) {
        tapNode(map_->getNodeByName(name));
        frames(1);
    }
    std::string textOf(engine::Node* parent, const char* name) const {
        auto* t = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(parent, name));
        return t ? t->getString() : std::string("<none>");
    }
    std::string bitmapTextOf(engine::Node* parent, const char* name) const {
        auto* t = dynamic_cast<engine::ui::BitmapText*>(BaseUI::seekNodeByName(parent, name));
        return t ? t->getString() : std::string("<none>");
    }
    // Texts of the floating tips shown on the screen.
    std::vector<std::string> tips() const {
        std::vector<std::string> out;
        for (engine::Node* child : map_->getChildren()) {
            // The layout has a txt_tips of its own, the permanent hint line, which must not be
            // counted as a floating tip.
            if (child == map_->getLayoutRoot()) continue;
            auto* t = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(child, "txt_tips"));
            if (t && !t->getString().empty()) out.push_back(t->getString());
        }
        return out;
    }
    // Finds the timeline through the action tag on the box. Look it up again after the box changes
    // state instead of keeping an old pointer, since the action under the tag may have been
    // replaced.
    engine::Timeline* boxTimeline(int k) const {
        engine::Node* box = map_->getNodeByName(("starBox_" + std::to_string(k)).c_str());
        return box ? dynamic_cast<engine::Timeline*>(
                         box->getActionByTag(MapSelect::kStarBoxActionTag))
                   : nullptr;
    }
    // Names the fragment shader a sprite is drawn with, which is how the tests tell a grey card
    // from a coloured one.
    std::string fragmentOf(engine::Node* parent, const char* name) const {
        auto* sprite = dynamic_cast<engine::Sprite*>(BaseUI::seekNodeByName(parent, name));
        return sprite && sprite->getShaderProgram() ? sprite->getShaderProgram()->getFragmentFile()
                                                    : std::string("<none>");
    }
    // The cast comes before the multiplication so the product is computed in 64 bits. 61 seconds
    // add 61000. Labels on screen follow only once a frame has run.
    void advanceClock(int seconds) { nowMillis_ += int64_t(seconds) * 1000; }

    // Not owned; set by openMap and null before that. A test that leaves the map must open it
    // again before using this or the card helpers.
    MapSelect* map_ = nullptr;
    int64_t nowMillis_ = 0;
};

TEST_F(MapSelectTest, FirstVisitShowsNormalOnTheNextLevelsAreaWithItsCardLit) {
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(countLog("ActionRunner: action already running on this target"), 0);
    // Built once: one layout on the screen.
    int layouts = 0;
    // Counts the direct children that bear the layout's name, so a second copy left by a repeated
    // build would show up as 2.
    for (engine::Node* child : map_->getChildren()) layouts += child->getName() == "Scene";
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(MapSelect::mode, 0);
    EXPECT_EQ(MapSelect::areaId, 1);
    EXPECT_EQ(map_->getValue("areaId"), "1");
    EXPECT_EQ(textOf(map_->getLayoutRoot(), "txt_mapName"), "Area 1 level 1004");
    EXPECT_EQ(textOf(map_->getLayoutRoot(), "txt_tips"), BaseUI::GBKToUTF8("mapSelect_tips_3"));
    EXPECT_TRUE(lit(1));
    EXPECT_EQ(starsShown(1), 0);
    EXPECT_TRUE(shown(card(1), "currentFrame"));
    // With no stars at all, level 1004 is the next level and so the only one that may be chosen;
    // the other six cards must be shut and without the frame.
    for (int k = 2; k <= 7; ++k) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(lit(k));
        EXPECT_FALSE(shown(card(k), "currentFrame"));
    }
    // Cards without stars are grey, except the next level's.
    EXPECT_EQ(fragmentOf(card(1), "cardBg"), "revert.fsh");
    EXPECT_EQ(fragmentOf(card(2), "cardBg"), "gray.fsh");
    EXPECT_EQ(fragmentOf(card(2), "dungeonPic"), "gray.fsh");
    EXPECT_FALSE(shown(map_->getLayoutRoot(), "left_btn"));
    EXPECT_TRUE(shown(map_->getLayoutRoot(), "right_btn"));
    // The first visit's time is kept from now on.
    EXPECT_EQ(UserData::firstEnterMapSelectTime, kStartSeconds);
}

// A value other than zero is kept, so the gift limits go on counting from the original visit and
// do not restart each time the map opens.
TEST_F(MapSelectTest, TheFirstVisitTimeIsTheSavedOneWhenThereIsOne) {
    UserData::firstEnterMapSelectTime = 1234;
    openMap();
    EXPECT_EQ(UserData::firstEnterMapSelectTime, 1234);
}

TEST_F(MapSelectTest, CardsShowStarsNumbersPicturesAndBosses) {
    // Gives 1 to 3 stars by id: 1004 gets 1 + 2 = 3, 1005 gets 1 + 0 = 1 and 1009 gets 1 + 1 = 2.
    // None gets zero, so the area is complete.
    for (int id = 1004; id <= 1010; ++id) star(id, 1 + id % 3);
    openMap();
    // Every level of area 1 has a star: the map opens on area 2.
    EXPECT_EQ(MapSelect::areaId, 2);
    // One card to check. In area 1 slot k holds level 1003 + k, so slot 1 shows "4" and slot 7,
    // level 1010, shows "0": the number is the last digit of the id, not the slot. Of the cards
    // listed, only slots 4 and 7 have a boss, although every row names one.
    struct Case {
        int area, k;
        const char* number;
        int stars;
        bool boss;
    };
    const Case cases[] = {
        {1, 1, "4", 1 + 1004 % 3, false},
        {1, 6, "9", 1 + 1009 % 3, false},
        {1, 7, "0", 1 + 1010 % 3, true},
        {2, 1, "1", 0, false},
        {2, 4, "4", 0, true},
        {2, 5, "5", 0, false},
        {2, 7, "7", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.area) + "/" + std::to_string(c.k));
        // The page is turned only when the area differs, and one press is enough because the
        // listed areas lie next to each other. The map opens on area 2, goes left for the first
        // case and right again for the fourth.
        if (MapSelect::areaId != c.area) {
            press(c.area < MapSelect::areaId ? "left_btn" : "right_btn");
            settlePage();
        }
        ASSERT_EQ(MapSelect::areaId, c.area);
        EXPECT_EQ(bitmapTextOf(card(c.k), "fntTxt_num"), c.number);
        EXPECT_EQ(starsShown(c.k), c.stars);
        EXPECT_EQ(shown(card(c.k), "bossPic"), c.boss);
        if (c.boss) {
            auto* pic = dynamic_cast<engine::Sprite*>(BaseUI::seekNodeByName(card(c.k), "bossPic"));
            ASSERT_TRUE(pic && pic->getTexture());
            const std::string want = "areaBoss_" + std::to_string(c.area == 1 ? 105 : 106) + ".png";
            EXPECT_NE(pic->getTexture()->getPath().find(want), std::string::npos);
        }
    }
    // Area 2's next level is its first: lit without a star.
    EXPECT_TRUE(lit(1));
    EXPECT_FALSE(lit(2));
}

// Level 1010 is the only one of area 1 left without a star, so a single missing level is shown to
// be enough to refuse hard mode, with exactly one tip on screen.
TEST_F(MapSelectTest, HardStaysShutWhileANormalLevelOfTheAreaHasNoStar) {
    for (int id = 1004; id <= 1009; ++id) star(id, 3);
    openMap();
    press("btn_hard");
    EXPECT_EQ(MapSelect::mode, 0);
    EXPECT_EQ(tips(), std::vector<std::string>{BaseUI::GBKToUTF8("mapSelect_tips_1")});

    // One star is enough to complete the area. The area is then set by hand and the page reloaded,
    // so the button is judged on area 1 again with the new star counted.
    star(1010, 1);
    MapSelect::areaId = 1;
    map_->updatePage();
    press("btn_hard");
    EXPECT_EQ(MapSelect::mode, 1);
    EXPECT_EQ(MapSelect::areaId, 1);
    EXPECT_EQ(textOf(map_->getLayoutRoot(), "txt_tips"), BaseUI::GBKToUTF8("mapSelect_tips_2"));
    EXPECT_TRUE(shown(map_->getLayoutRoot(), "hardShine"));
    EXPECT_FALSE(shown(map_->getLayoutRoot(), "normalShine"));
}

// Normal progress ends at 2003, so the normal page belongs on area 2, while hard has no stars and
// its next level is in area 1. The two difficulties therefore have different home pages, and the
// test can tell which one a switch returns to.
TEST_F(MapSelectTest, PagingBeyondTheNextHardLevelIsUndoneBySwitchingDifficulty) {
    for (int id = 1004; id <= 1010; ++id) star(id, 2);
    for (int id = 2001; id <= 2003; ++id) star(id, 1);
    openMap();
    ASSERT_EQ(MapSelect::areaId, 2);
    // Hard can't be entered from area 2, where level 2004 still lacks a normal star, so the test
    // first goes back to the completed area 1.
    press("left_btn");
    press("btn_hard");
    ASSERT_EQ(MapSelect::mode, 1);
    ASSERT_EQ(MapSelect::areaId, 1);
    press("right_btn");
    press("right_btn");
    EXPECT_EQ(MapSelect::areaId, 3);
    settlePage();
    // Beyond the next hard level: every card grey and shut, in the hard look.
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(lit(k)) << k;
    // Guards the loop above, which would also pass if the page had no cards.
    ASSERT_NE(card(1), nullptr);
    EXPECT_EQ(card(1)->getName(), "PopDungeonCard_hard");
    press("btn_normal");
    EXPECT_EQ(MapSelect::mode, 0);
    EXPECT_EQ(MapSelect::areaId, MapSelect::getAreaId(0));
    EXPECT_EQ(MapSelect::areaId, 2);
    // Set on a later hard page by hand, the switch itself brings the page back.
    MapSelect::mode = 1;
    MapSelect::areaId = 3;
    // Called directly, without a button press, to show that setMode itself corrects an area beyond
    // the next hard level: 3 becomes 1.
    map_->setMode();
    EXPECT_EQ(MapSelect::areaId, 1);
}

// Three levels with three stars make 9, exactly the first box's threshold and short of the
// second's 15. The same setup thus covers a box that can be opened, one already taken and one not
// reached.
TEST_F(MapSelectTest, StarBoxOpensTheAwardWhenReachedAndShowsWhatItHoldsOtherwise) {
    star(1004, 3);
    star(1005, 3);
    star(1006, 3);
    openMap();
    engine::Timeline* first = boxTimeline(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isLooping());
    // The start frame is compared with the one the layout gives for "active", which identifies the
    // animation being played without fixing a frame number in the test.
    EXPECT_EQ(first->getPlayStartFrame(), first->getAnimationInfo("active").startFrame);
    EXPECT_TRUE(shown(map_->getNodeByName("starBox_1"), "bgShine"));
    EXPECT_FALSE(shown(map_->getNodeByName("starBox_2"), "bgShine"));
    EXPECT_EQ(textOf(map_->getNodeByName("starBox_2"), "txt_starCnt"), "15");
    engine::Timeline* second = boxTimeline(2);
    ASSERT_NE(second, nullptr);
    // The box that is not reached has a timeline too, but it rests on frame 0.
    EXPECT_FALSE(second->isPlaying());
    EXPECT_EQ(second->getCurrentFrame(), 0);
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(map_->getNodeByName("LoadingBar_1"));
    ASSERT_NE(bar, nullptr);
    // The bar measures against the area's maximum of 7 levels times 3 stars, 21, so 9 stars give
    // about 42.86 percent. The last box's threshold plays no part.
    EXPECT_NEAR(bar->getPercent(), 9 * 100.0f / 21, 0.01);

    // 9 of 9: the award window.
    tapNode(map_->seekNodeByName(map_->getNodeByName("starBox_1"), "touchLayout"));
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    auto* award = dynamic_cast<PopStarAward*>(PublicPopWin::openWins.back());
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->getAreaAwardId(), 50);
    award->closePopWin();
    frames(1);

    // Taken: it loops "open" and a touch tells what it held.
    user()->addAreaAwardId(50);
    frames(1);
    first = boxTimeline(1);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isLooping());
    EXPECT_EQ(first->getPlayStartFrame(), first->getAnimationInfo("open").startFrame);
    EXPECT_FALSE(shown(map_->getNodeByName("starBox_1"), "bgShine"));
    tapNode(map_->seekNodeByName(map_->getNodeByName("starBox_1"), "touchLayout"));
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    engine::Node* info = map_->getBoxInfoLayer();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(textOf(info, "txt_title"),
              BaseUI::GBKToUTF8("boxInfo_title_1") + "9" + BaseUI::GBKToUTF8("boxInfo_title_2"));
    EXPECT_EQ(bitmapTextOf(info, "fntTxt_gold"), "+120");
    // The next touch anywhere takes it away.
    touch(engine::Vec2(600, 300));
    frames(1);
    EXPECT_EQ(map_->getBoxInfoLayer(), nullptr);

    // Not reached: the information, no window.
    tapNode(map_->seekNodeByName(map_->getNodeByName("starBox_2"), "touchLayout"));
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    ASSERT_NE(map_->getBoxInfoLayer(), nullptr);
    EXPECT_EQ(bitmapTextOf(map_->getBoxInfoLayer(), "fntTxt_gold"), "+900");
}

// Both gifts start from the same first visit. Level 1004 has stars, so its gift shows the ready
// hint and has no countdown; level 1005 has none, so its gift is counted down.
TEST_F(MapSelectTest, TimeLimitedGiftsCountDownReadyOnClearedLevelsAndGoAfterTheirLimit) {
    star(1004, 2);
    openMap();
    engine::Node* cleared = BaseUI::seekNodeByName(card(1), "TimeLimitPassAwardNode");
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(textOf(cleared, "txt_time"), BaseUI::GBKToUTF8("joyGifthint"));
    EXPECT_EQ(map_->getCountdowns().count(1004), 0u);
    engine::Node* running = BaseUI::seekNodeByName(card(2), "TimeLimitPassAwardNode");
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(map_->getCountdowns().count(1005), 1u);
    EXPECT_EQ(BaseUI::seekNodeByName(card(3), "TimeLimitPassAwardNode"), nullptr);

    advanceClock(61);
    frames(1);
    // 3700 - 61 = 3639 seconds, which is 1:00:39. The label changes on a plain frame, with no page
    // load.
    EXPECT_EQ(textOf(running, "txt_time"), "1:00:39");
    advanceClock(1800);
    frames(1);
    // Another 1800 seconds leave 1839, shown as 0:30:39. Hours stay in the text at zero, and
    // minutes and seconds have two digits.
    EXPECT_EQ(textOf(running, "txt_time"), "0:30:39");

    // Level 1004's limit (1800 s) is over: gone at the next page load; 1005's is still on.
    map_->updatePage();
    EXPECT_EQ(BaseUI::seekNodeByName(card(1), "TimeLimitPassAwardNode"), nullptr);
    EXPECT_NE(BaseUI::seekNodeByName(card(2), "TimeLimitPassAwardNode"), nullptr);
    // The time passed is now 61 + 1800 + 2000 = 3861 seconds, beyond the 3700 limit, so the second
    // gift and its countdown entry must both go.
    advanceClock(2000);
    map_->updatePage();
    EXPECT_EQ(BaseUI::seekNodeByName(card(2), "TimeLimitPassAwardNode"), nullptr);
    EXPECT_TRUE(map_->getCountdowns().empty());
}

TEST_F(MapSelectTest, ChoosingACardOpensPreparationOnceEvenWhenTouchedTwice) {
    // The star keeps card 1 open for replay and makes level 1005 on card 2 the next level, which
    // gives two cards that can both be chosen.
    star(1004, 1);
    openMap();
    ASSERT_TRUE(lit(1));
    ASSERT_TRUE(lit(2));
    tapNode(cardTouch(2));
    EXPECT_TRUE(map_->isLaunching());
    // No frame runs between the two taps, so the map is still there to receive the second one. The
    // launching flag must make it do nothing: one screen change is logged, and the id stays 1005
    // from the first tap.
    tapNode(cardTouch(1));
    EXPECT_EQ(countLog("SceneDef->10"), 1);
    EXPECT_EQ(currentDef(), BATTLE_PREPARE);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("id").asInt(), 1005);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("difficulty").asInt(), 0);
}

// Each row gives the tutorial step before the press, what is pressed, and the step and screen
// expected afterwards. Step 5000 is the contrast: the card still opens preparation, but the count
// does not move.
TEST_F(MapSelectTest, TutorialStepsMoveOnWithTheirPresses) {
    struct Case {
        int before;
        const char* what;
        int after;
        SceneDef screen;
    };
    const Case cases[] = {
        {2030, "card", 2040, BATTLE_PREPARE}, {3010, "card", 3020, BATTLE_PREPARE},
        {4070, "card", 4080, BATTLE_PREPARE}, {4010, "back_btn", 4020, MAIN},
        {5000, "card", 5000, BATTLE_PREPARE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // Set before the map opens, so the screen is built with this step already in force.
        user()->setNewbieGuideCnt(c.before);
        openMap();
        if (std::string(c.what) == "card")
            tapNode(cardTouch(1));
        else
            tapNode(map_->getNodeByName(c.what));
        EXPECT_EQ(user()->getNewbieGuideCnt(), c.after);
        EXPECT_EQ(currentDef(), c.screen);
        // Gives the screen change some frames to pass before the next case loads the map again.
        frames(3);
    }
}

TEST_F(MapSelectTest, NextLevelsRunOnWithinAndAcrossAreas) {
    // 1010 to 2001 shows that the step goes to the next area's first row and not to id + 1. Zero
    // means no next level: after the last one, 3008, after the tutorial level 1000, and for an id
    // that is not in the table.
    const std::pair<int, int> cases[] = {{1004, 1005}, {1009, 1010}, {1010, 2001}, {2007, 3001},
                                         {3008, 0},    {1000, 0},    {4242, 0}};
    for (const auto& [level, next] : cases)
        EXPECT_EQ(MapSelect::genNextMapId(level), next) << level;
}

TEST_F(MapSelectTest, ToNextMapPreparesTheNextLevelOrShowsTheMapAfterTheLast) {
    struct Case {
        int won;
        SceneDef screen;
        int id;
    };
    const Case cases[] = {{1010, BATTLE_PREPARE, 2001}, {3008, MAP_SELECT, 0}};
    // Hard mode is set so that the difficulty passed on to preparation must come from the map's
    // mode; with 0 a missing value could go unnoticed.
    MapSelect::mode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        // toNextMap takes no argument and starts from the level id held by the win window, so that
        // static must be set first.
        PopWin::mapId = c.won;
        MapSelect::toNextMap();
        EXPECT_EQ(currentDef(), c.screen);
        EXPECT_EQ(SceneLoader::_instance->getCurParam().get("id").asInt(), c.id);
        // Difficulty is checked only where a level is prepared; after the last level the map is
        // shown and there is none to pass.
        if (c.id) {
            EXPECT_EQ(SceneLoader::_instance->getCurParam().get("difficulty").asInt(), 1);
        }
        frames(3);
    }
}

// Area 5 has no rows at all, so all seven slots must be cleared of the cards of the page before
// and the title emptied.
TEST_F(MapSelectTest, AnEmptyAreaShowsAnEmptyPageAndAMissingSlotIsLogged) {
    openMap();
    MapSelect::areaId = 5;
    map_->updatePage();
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(card(k), nullptr) << k;
    EXPECT_EQ(textOf(map_->getLayoutRoot(), "txt_mapName"), "");
    // Area 0 counts as passed although the test gave its one level, 1000, no star.
    EXPECT_TRUE(MapSelect::isPassArea(0));
    // Area 3 has one level more than there are slots. The first seven are shown, and the eighth is
    // logged once and left out without stopping the page load.
    MapSelect::areaId = 3;
    map_->updatePage();
    EXPECT_NE(card(7), nullptr);
    EXPECT_EQ(countLog("MapSelect: no cardNode_8 for level 3008"), 1);
}

TEST_F(MapSelectTest, BottomIconsFollowTheHeroesOwnedAndAGiftTapIsSavedByTheNextFrame) {
    openMap();
    // Gives the name of the icon in bottom slot k, or an empty string when the slot is missing or
    // holds nothing.
    auto iconIn = [this](int k) -> std::string {
        engine::Node* slot = map_->getNodeByName(("btn_" + std::to_string(k)).c_str());
        if (!slot || slot->getChildren().empty()) return "";
        return slot->getChildren().front()->getName();
    };
    // Slots fill from btn_5 down to btn_1. With neither hero owned, all five are taken, so the
    // removal of one icon must shift those after it.
    EXPECT_EQ(iconIn(5), "Gift_Enter_1");
    EXPECT_EQ(iconIn(4), "Gift_Enter_2");
    EXPECT_EQ(iconIn(3), "Gift_Enter_3");
    EXPECT_EQ(iconIn(2), "Gift_Enter_10");
    EXPECT_EQ(iconIn(1), "Gift_Enter_9");

    // Hero 4 granted: its pack goes when the grant is announced.
    user()->addHero(4, 1, 0, 0, 0);
    // The refresh hangs on the event, not on the hero being added, and it is done by the time the
    // dispatch returns. Gift_Enter_1 goes, the other four move up one slot, and btn_1 is left
    // empty.
    hub()->dispatchCustomEvent("OFFER_GRANTED");
    EXPECT_EQ(iconIn(5), "Gift_Enter_2");
    EXPECT_EQ(iconIn(2), "Gift_Enter_9");
    EXPECT_EQ(iconIn(1), "");

    ASSERT_TRUE(user()->isFirstOpenGift(9));
    engine::Node* slot = map_->getNodeByName("btn_2");
    tapNode(BaseUI::seekNodeByName(slot, "Button_1"));
    // The flag changes in memory with the tap; the file is read only after a frame has run,
    // because that is when the save is due.
    EXPECT_FALSE(user()->isFirstOpenGift(9));
    frames(1);
    Value saved;
    std::string text;
    // Reads the saved file back from disk, so the check covers what a later start would load and
    // not just the live object.
    ASSERT_TRUE(engine::Files::instance().readText(writable_.str() + "user.xml", text));
    ASSERT_TRUE(engine::plist::parse(text, saved));
    bool found = false;
    for (const Value& v : saved.asMap()["firstOpenGifts"].asList()) found |= v.asInt() == 9;
    EXPECT_TRUE(found);
}

// With 1004 and 1005 starred, three cards are lit, and the pilot must take the next level, 1006,
// rather than replay one already won.
TEST_F(MapSelectTest, ThePilotPressesTheLitCardAfterItsLookOncePerVisit) {
    star(1004, 1);
    star(1005, 2);
    openMap();
    ASSERT_NE(autoplay::Pilot::start(), nullptr);
    // The pilot must still be waiting after 300 frames and have pressed within the next 80, so
    // both a hasty press and a stalled one fail.
    frames(60 * 5);
    EXPECT_EQ(currentDef(), MAP_SELECT);
    frames(80);
    EXPECT_EQ(currentDef(), BATTLE_PREPARE);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("id").asInt(), 1006);
    EXPECT_FALSE(Autoplay::hasRoadEnded());

    // While the tutorial asks for Back, the map's road leaves the map to the tutorial's: no
    // card is pressed.
    user()->setNewbieGuideCnt(4010);
    openMap();
    frames(60 * 7);
    EXPECT_NE(currentDef(), BATTLE_PREPARE);
    // The count is still 1 from the first visit, which shows that the second visit never asked for
    // preparation, even briefly.
    EXPECT_EQ(countLog("SceneDef->10"), 1);
    EXPECT_FALSE(Autoplay::hasRoadEnded());
}

TEST_F(MapSelectTest, APressedCardGrowsAndAReleaseOutsideItChoosesNothing) {
    openMap();
    engine::ui::Widget* touchArea = cardTouch(1);
    ASSERT_NE(touchArea, nullptr);
    engine::Node* frontCard = card(1);
    const engine::Vec2 at = centreOf(touchArea);
    // The touch is sent phase by phase with one finger id, so the card can be checked while the
    // finger is still down.
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Began, 3, at);
    // The scale is applied to the children and not to the card node itself, so each child is
    // checked.
    for (engine::Node* child : frontCard->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.16f);
    const engine::Vec2 away(1000, 60);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 3, away);
    // The card shrinks as soon as the finger slides off, before it is lifted.
    for (engine::Node* child : frontCard->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.0f);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Ended, 3, away);
    frames(1);
    EXPECT_FALSE(map_->isLaunching());
    EXPECT_EQ(currentDef(), MAP_SELECT);
}

TEST_F(MapSelectTest, TheGiftOnACardOpensItsWindowAndBackOpensTheQuitWindow) {
    openMap();
    engine::Node* gift = BaseUI::seekNodeByName(card(1), "TimeLimitPassAwardNode");
    ASSERT_NE(gift, nullptr);
    // The level has no star yet, so this is a gift still counting down; touching it opens its
    // window all the same.
    tapNode(BaseUI::seekNodeByName(gift, "touchLayer"));
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(PublicPopWin::openWins.back()->getName(), "PopTimePassGift");
    // The gift's own touch area takes the touch: the card under it is not chosen.
    EXPECT_FALSE(map_->isLaunching());
    frames(1);
    // Back closes the reward window first, then offers to quit.
    hub()->dispatchKey(engine::KeyCode::Back, true);
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    // Only a release is sent this time, and it is enough to open the quit window, so the map acts
    // on the release of Back and not on the press.
    hub()->dispatchKey(engine::KeyCode::Back, false);
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_NE(dynamic_cast<PopQuitGame*>(PublicPopWin::openWins.back()), nullptr);
    EXPECT_EQ(currentDef(), MAP_SELECT);
}

TEST_F(MapSelectTest, TheLastAreaHasNoRightArrowAndTheFirstNoLeftArrow) {
    openMap();
    // Each entry is an area with the expected left and right arrows. Areas 1 and 3 are the ends of
    // the table, and area 2 has neighbours on both sides.
    const std::pair<int, std::pair<bool, bool>> cases[] = {
        {1, {false, true}}, {2, {true, true}}, {3, {true, false}}};
    for (const auto& [area, arrows] : cases) {
        SCOPED_TRACE(area);
        MapSelect::areaId = area;
        map_->updatePage();
        EXPECT_EQ(map_->getValue("areaId"), std::to_string(area));
        EXPECT_EQ(shown(map_->getLayoutRoot(), "left_btn"), arrows.first);
        EXPECT_EQ(shown(map_->getLayoutRoot(), "right_btn"), arrows.second);
        // Each page plays the one screen timeline again; none pile up.
        EXPECT_EQ(map_->getLayoutRoot()->getNumberOfRunningActions(), 1u);
    }
}

TEST_F(MapSelectTest, TopIconsFillFromTheRightWithDotsUntilOpened) {
    // Returns the icon node itself, or null for an empty slot, so that its dot can be checked.
    // Call it again after a refresh, since the slot may then hold another node.
    auto iconIn = [this](int k) -> engine::Node* {
        engine::Node* slot = map_->getNodeByName(("topIcoin" + std::to_string(k)).c_str());
        return slot && !slot->getChildren().empty() ? slot->getChildren().front() : nullptr;
    };
    openMap();
    // The slots fill from topIcoin4 down to topIcoin1, so the icon that comes last in the order
    // sits in slot 1.
    const std::pair<int, const char*> filled[] = {
        {4, "Gift_Enter_7"}, {3, "Gift_Enter_4"}, {2, "Gift_Enter_8"}, {1, "Gift_Enter_5"}};
    for (const auto& [k, name] : filled) {
        ASSERT_NE(iconIn(k), nullptr) << k;
        EXPECT_EQ(iconIn(k)->getName(), name);
        EXPECT_TRUE(shown(iconIn(k), "cntNode")) << name;
    }

    // Opening pack 8 takes its dot away.
    tapNode(BaseUI::seekNodeByName(iconIn(2), "btn"));
    frames(1);
    // Only the opened pack loses its dot; the icon stays in its slot, and the one in slot 4 keeps
    // its own dot.
    EXPECT_FALSE(shown(iconIn(2), "cntNode"));
    EXPECT_TRUE(shown(iconIn(4), "cntNode"));

    // Once the newbie pack is taken its icon goes at the next refresh.
    user()->setIsGetNewSoldier(1);
    hub()->dispatchCustomEvent("OFFER_GRANTED");
    EXPECT_EQ(iconIn(1), nullptr);
    EXPECT_EQ(iconIn(2)->getName(), "Gift_Enter_8");
}

}  // namespace
