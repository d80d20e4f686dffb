// The windows in which a screen's request is paid for: the pre-battle prop window (the prop by
// fighting force, buy, cancel, refund, gift-only props, entering the level), badge pieces, the
// second weapon and the unlock hint.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bridge/OfferGrant.h"
#include "common/JniUtil.h"
#include "engine/base/Random.h"
#include "engine/event/TypedEvent.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Button.h"
#include "game/Hero.h"
#include "game/Scene.h"
#include "game/WindowFixture.h"
#include "ui/PopBuyFightTools.h"
#include "ui/PopWinEvents.h"
#include "ui/popGift.h"

namespace {

using windowtest::WindowTest;

// Every test here works on process-wide state: the player's data, the Sys records, the random
// generator and two static fields of game::Scene that hold a bought prop's effect. The fixture
// puts the Scene fields back to neutral before and after each test, so a prop bought in one cannot
// change the fighting of the next.
class PrepWindowsTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Done after the base set-up, so that whatever it recorded is dropped as well and a test
        // finds only its own calls.
        JniUtil::clearRecordedCalls();
        game::Scene::atkBuff = 0;
        game::Scene::isSkillCntMax = false;
        // A fixed seed makes the prop that a window draws the same from run to run.
        engine::Random::shared().seed(7);
    }
    void TearDown() override {
        game::Scene::atkBuff = 0;
        game::Scene::isSkillCntMax = false;
        WindowTest::TearDown();
    }

    // The player flies hero 2 with `gems` gems.
    UserData* player(int gems) {
        UserData* user = UserData::getInstance();
        // Hero 2 is added only if missing, so the helper also works on a player who already has
        // him.
        if (!user->getHeroById(2)) user->addHero(2, 1, 0, 0, 0);
        user->setHero(2);
        // Emptying the purse first makes the final count exactly `gems`, whatever the player
        // started with. With nothing in it the subtraction is skipped.
        if (user->getGem() > 0) user->subGem(user->getGem());
        user->addGem(gems);
        return user;
    }

    // Sets level 1001's strength so that hero 2 lies strictly between half of it and all of
    // it: the window then offers one of the two gem props.
    void makeLevelStronger() {
        // The change is made in the shared map record, so it has to come before the window opens
        // and chooses its prop. The helper returns void because the ASSERT macros leave the
        // function they stand in with a plain return.
        Sys::Map* map = Sys::getInstance()->getMapById(1001);
        ASSERT_NE(map, nullptr);
        const int hero = BaseUI::calcFighting(2, 0);
        const double step = 0.6 * BaseUI::calcFighting(1, 1);
        ASSERT_GT(step, 0);
        // The smallest whole level whose product with step exceeds the hero's force. With a force
        // of 1000 and a step of 60, 16.67 is cut to 16 and one is added: 17 * 60 = 1020. The
        // assertions below check the result against the game's own formula.
        map->enemyLevel = static_cast<int>(hero / step) + 1;
        const int level = BaseUI::calcGameFighting(1001);
        ASSERT_GT(hero, level / 2);
        ASSERT_LT(hero, level);
    }

    // Opens the window the way the game does, with a map holding the level's id and difficulty.
    // The result is null if no such window came up or it has another type, so callers assert on it
    // before using it.
    PopBuyFightTools* openPrep(int levelId = 1001) {
        engine::ValueMap level;
        level["id"] = engine::Value(levelId);
        level["difficulty"] = engine::Value(0);
        PublicPopWin::showBuyFightTools(engine::Value(level));
        auto* win = dynamic_cast<PopBuyFightTools*>(shown("PopBuyFightTools"));
        settle();
        return win;
    }

    // Null both when no node has that name and when the node is not a button.
    engine::ui::Button* button(BaseUI* win, const char* name) {
        return dynamic_cast<engine::ui::Button*>(win->getNodeByName(name));
    }

    // The picture a sprite shows, as the content-relative name the code asked for.
    static std::string pictureOf(engine::Node* node) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (!sprite || !sprite->getTexture()) return "<none>";
        const std::string& path = sprite->getTexture()->getPath();
        const std::string root = std::string(BW_CONTENT_DIR) + "/";
        // rfind with position 0 looks only at the start, which makes it a prefix test. A path
        // outside the content folder comes back whole.
        return path.rfind(root, 0) == 0 ? path.substr(root.size()) : path;
    }

    // The button's caption is a picture, so its file name tells whether a tap would buy or cancel.
    std::string fontBuyPicture(BaseUI* win) { return pictureOf(win->getNodeByName("font_buy")); }

    // Gift windows opened so far (each sends its creation statistic (10, 1, type)); the open
    // ones are closed again, so the window below takes the next tap.
    int giftWindows() {
        // Walks from the back because closing a window may take it out of openWins; the indexes
        // still to be visited stay valid. The condition tests before it decrements, so an empty
        // list ends the loop at once although size_t cannot go below zero.
        for (size_t i = PublicPopWin::openWins.size(); i-- > 0;)
            if (auto* gift = dynamic_cast<popGift*>(PublicPopWin::openWins.at(i)))
                gift->closePopWin(true);
        // The count comes from the log and includes gift windows that are closed by now. Tests
        // therefore take it once before a tap and look for a difference of one after it.
        int n = 0;
        for (const std::string& line : logLines_)
            n += line.rfind("host call: Stat(IIII)V 10 1 ", 0) == 0 ? 1 : 0;
        return n;
    }
};

// Checks the choice at its borders: below half of the level's force, between half and all of it,
// exactly half, above it, and both forces zero.
TEST_F(PrepWindowsTest, ThePropFollowsTheFightingForces) {
    struct Case {
        int hero;
        int level;
        std::set<int> props;
    };
    // 500 against 1000 is the edge between the first two ranges and belongs to neither: it gives
    // prop 3 alone, like a hero who is stronger than the level.
    const Case cases[] = {
        {400, 1000, {1, 3}}, {700, 1000, {1, 2}}, {500, 1000, {3}}, {1200, 1000, {3}}, {0, 0, {3}}};
    for (const Case& c : cases) {
        std::set<int> seen;
        // The sets must match exactly, so each listed prop has to turn up within the 40 draws and
        // no other may. Seeding every draw keeps the outcome repeatable.
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            engine::Random::shared().seed(seed);
            seen.insert(PopBuyFightTools::chooseProp(c.hero, c.level));
        }
        EXPECT_EQ(seen, c.props) << c.hero << " against " << c.level;
    }
}

// 700 against 1000 is a case with two possible props, so the equality depends on the seed and not
// on there being a single answer.
TEST_F(PrepWindowsTest, TheSameSeedChoosesTheSameProp) {
    engine::Random::shared().seed(99);
    const int first = PopBuyFightTools::chooseProp(700, 1000);
    engine::Random::shared().seed(99);
    EXPECT_EQ(PopBuyFightTools::chooseProp(700, 1000), first);
}

// The draw may give prop 1 or prop 2, so the texts and the title picture are compared with the
// record the window holds, not with constants. The player has no gems, which must not keep the
// offer from being shown.
TEST_F(PrepWindowsTest, TheWindowShowsItsProp) {
    player(0);
    makeLevelStronger();
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    const Sys::beforeFightProp* prop = win->getProp();
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(prop->id == 1 || prop->id == 2);
    EXPECT_EQ(win->getValue("fntTxt_toolsCnt"), "+" + std::to_string(prop->awardValue));
    EXPECT_EQ(win->getValue("fntTxt_gemCnt"), std::to_string(prop->costValue));
    EXPECT_EQ(pictureOf(win->getNodeByName("container_nameFont")),
              "blazewingUI/PopBuyFightTools/" + prop->titleImg + ".png");
    EXPECT_EQ(fontBuyPicture(win), "blazewingUI/PopBuyFightTools/btnFont_buy.png");
    EXPECT_TRUE(win->getNodeByName("gem")->isVisible());
}

TEST_F(PrepWindowsTest, AGemPropBoughtThenClosedGivesTheGemsBackAndClearsItsEffect) {
    UserData* user = player(100);
    makeLevelStronger();
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    // Read while the window is open: the tap on close_btn takes it away, and win is not used after
    // that.
    const int cost = win->getProp()->costValue;
    tap(win, "btn_buy");
    EXPECT_TRUE(win->isBought());
    EXPECT_EQ(user->getGem(), 100 - cost);
    // Which of the two fields is set depends on the prop that was drawn, so either one will do.
    EXPECT_TRUE(game::Scene::atkBuff > 0 || game::Scene::isSkillCntMax);
    EXPECT_EQ(fontBuyPicture(win), "blazewingUI/PopBuyFightTools/btnFont_cancel.png");
    tap(win, "close_btn");
    EXPECT_EQ(shown("PopBuyFightTools"), nullptr);
    EXPECT_EQ(user->getGem(), 100);
    EXPECT_EQ(game::Scene::atkBuff, 0.0f);
    EXPECT_FALSE(game::Scene::isSkillCntMax);
}

// The same button cancels once the prop is bought. Unlike closing, cancelling leaves the window
// open with its first caption, ready for another purchase.
TEST_F(PrepWindowsTest, BuyTwiceBuysThenRefunds) {
    UserData* user = player(100);
    makeLevelStronger();
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    const int cost = win->getProp()->costValue;
    tap(win, "btn_buy");
    EXPECT_EQ(user->getGem(), 100 - cost);
    tap(win, "btn_buy");
    EXPECT_FALSE(win->isBought());
    EXPECT_EQ(user->getGem(), 100);
    EXPECT_EQ(fontBuyPicture(win), "blazewingUI/PopBuyFightTools/btnFont_buy.png");
    EXPECT_NE(shown("PopBuyFightTools"), nullptr);
}

TEST_F(PrepWindowsTest, TooFewGemsOpenTheGemPackAndBuyNothing) {
    // One gem has to be less than either gem prop costs, or the tap would buy.
    UserData* user = player(1);
    makeLevelStronger();
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    // This call also closes gift windows that are already open, so the tap below reaches the prop
    // window.
    const int gifts = giftWindows();
    tap(win, "btn_buy");
    EXPECT_FALSE(win->isBought());
    EXPECT_EQ(user->getGem(), 1);
    EXPECT_EQ(giftWindows(), gifts + 1);
}

TEST_F(PrepWindowsTest, AGiftOnlyPropTakesNoGemsAndGreysOutOnceGranted) {
    // With 500 gems in hand, an unchanged count shows that the prop is not sold for gems, and not
    // that the player was too poor.
    UserData* user = player(500);
    // A level the hero outclasses: the gift-only prop 3.
    Sys::Map* map = Sys::getInstance()->getMapById(1001);
    ASSERT_NE(map, nullptr);
    map->enemyLevel = 0;
    PopBuyFightTools* win = openPrep(1001);
    ASSERT_NE(win, nullptr);
    ASSERT_NE(win->getProp(), nullptr);
    ASSERT_EQ(win->getProp()->id, 3);
    ASSERT_EQ(win->getProp()->buyType, 1);
    EXPECT_FALSE(win->getNodeByName("gem")->isVisible());
    EXPECT_EQ(win->getValue("fntTxt_gemCnt"), "");
    const int gifts = giftWindows();
    tap(win, "btn_buy");
    // Counting closes the gift window just opened, which leaves the prop window on top for the
    // later tap.
    EXPECT_EQ(giftWindows(), gifts + 1);
    EXPECT_EQ(user->getGem(), 500);
    EXPECT_FALSE(win->isBought());
    // The grant reaches the window as an event on the hub, not as a result of the tap. It must
    // switch the button off, and the caption stays at "buy" because this prop cannot be cancelled.
    engine::dispatch(*hub(), OFFER_GRANTED);
    engine::ui::Button* buy = button(win, "btn_buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->isTouchEnabled());
    EXPECT_FALSE(buy->isBright());
    EXPECT_EQ(fontBuyPicture(win), "blazewingUI/PopBuyFightTools/btnFont_buy.png");
    tap(win, "btn_buy");
    EXPECT_EQ(giftWindows(), gifts + 1) << "the button stays off";
}

TEST_F(PrepWindowsTest, EnterStartsTheLevelWithItsStatistic) {
    player(0);
    PopBuyFightTools* win = openPrep(1002);
    ASSERT_NE(win, nullptr);
    tap(win, "btn_enter");
    EXPECT_EQ(countLog("SceneDef->2"), 1);
    bool stat = false;
    // The last number of the statistic is the level's id. The other recorded calls do not matter,
    // so one exact match among them is enough.
    for (const JniUtil::HostCall& call : JniUtil::recordedCalls())
        if (call.method == "Stat" && call.ints == std::vector<int>{4, 0, 0, 1002}) stat = true;
    EXPECT_TRUE(stat);
    // The scene change needs a moment to take effect; only then does the loader hold the new
    // scene's parameters, with the level id passed through from the window.
    frames(2);
    EXPECT_EQ(SceneLoader::_instance->getCurParam().get("id").asInt(), 1002);
}

TEST_F(PrepWindowsTest, WithoutItsPropRecordTheWindowOnlyEnters) {
    // With 100 gems the buy button cannot be off for lack of money, only for lack of a prop.
    player(100);
    std::vector<Sys::beforeFightProp*> props;
    for (int id = 1; id <= 3; ++id) {
        if (Sys::beforeFightProp* prop = Sys::getInstance()->getBFPbyId(id)) {
            // Moving the id out of the range 1 to 3 hides the record from the lookup without
            // deleting it. The pointers are kept because the lookup by the old id no longer finds
            // the records when they have to be restored.
            prop->id += 100;
            props.push_back(prop);
        }
    }
    PopBuyFightTools* win = openPrep(1001);
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getProp(), nullptr);
    engine::ui::Button* buy = button(win, "btn_buy");
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->isTouchEnabled());
    tap(win, "btn_enter");
    EXPECT_EQ(countLog("SceneDef->2"), 1);
    // The records are shared, so their ids go back for whoever looks them up next.
    for (Sys::beforeFightProp* prop : props) prop->id -= 100;
}

TEST_F(PrepWindowsTest, AnAttackPropRaisesTheHerosAttackInTheBattleOnly) {
    player(100);
    makeLevelStronger();
    // Both gem props give the attack bonus here.
    Sys::beforeFightProp* second = Sys::getInstance()->getBFPbyId(2);
    // Record 2 becomes a copy of record 1, so the attack bonus comes whichever of the two is
    // drawn. The copy in `kept` is taken by value, before the overwrite, to restore record 2 at
    // the end.
    Sys::beforeFightProp* first = Sys::getInstance()->getBFPbyId(1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const Sys::beforeFightProp kept = *second;
    *second = *first;
    // The assignment copied id 1 as well. Without this line the lookup of prop 2 would find
    // nothing.
    second->id = 2;
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    tap(win, "btn_buy");
    ASSERT_TRUE(win->isBought());
    tap(win, "btn_enter");
    EXPECT_FLOAT_EQ(game::Scene::atkBuff, 0.3f);
    {
        // The inner block ends the test's own references to the scene and the heroes. Together
        // with the drain after it, that lets the scene be destroyed.
        engine::RefPtr<game::Scene> battle(game::Scene::create());
        engine::RefPtr<game::Hero> hero(game::Hero::create(2, 1));
        ASSERT_NE(hero, nullptr);
        // The bonus is worked into atk here, so atkBuff has to be set already for this hero and
        // zero for the one compared with him.
        hero->initSysData();
        // The same hero without the bonus, for comparison.
        game::Scene::atkBuff = 0;
        engine::RefPtr<game::Hero> plain(game::Hero::create(2, 1));
        plain->initSysData();
        // Put back so that the zero expected at the end can only come from the scene's end and not
        // from the line that cleared it for the plain hero.
        game::Scene::atkBuff = 0.3f;
        // The product is cut to a whole number: an attack of 105 becomes 136, not 136.5.
        EXPECT_EQ(hero->atk, static_cast<int>(static_cast<float>(plain->atk) * 1.3f));
        EXPECT_GT(hero->atk, plain->atk);
    }
    // Objects from create() may still be held by the release pool; draining it now drops those
    // references before the field is checked.
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(game::Scene::atkBuff, 0.0f) << "cleared when the battle goes";
    *second = kept;
}

// Each tap is a full purchase with no cancelling in between, and the 500 gems have to cover two
// packs. The window closes by itself only when an offer is granted.
TEST_F(PrepWindowsTest, BadgePiecesBoughtTwiceAreChargedAndAddedTwice) {
    UserData* user = player(500);
    const Sys::buyChip* pack = Sys::getInstance()->getBuyChipById(3);
    ASSERT_NE(pack, nullptr);
    const int pieces = user->getArmorialPieceCntById(3);
    PublicPopWin::showBuyChips(3);
    BaseUI* win = shown("PopBuyChips");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getValue("fntTxt_gemCnt"), std::to_string(pack->gem));
    EXPECT_EQ(win->getValue("fntTxt_cnt"), "+" + std::to_string(pack->chipNum));
    settle();
    tap(win, "buy_btn");
    tap(win, "buy_btn");
    EXPECT_EQ(user->getGem(), 500 - 2 * pack->gem);
    EXPECT_EQ(user->getArmorialPieceCntById(3), pieces + 2 * pack->chipNum);
    EXPECT_NE(shown("PopBuyChips"), nullptr) << "stays open for more";
    engine::dispatch(*hub(), OFFER_GRANTED);
    EXPECT_EQ(shown("PopBuyChips"), nullptr);
}

TEST_F(PrepWindowsTest, WithoutAPiecePackTheBuyButtonDoesNothing) {
    UserData* user = player(500);
    Sys::buyChip* pack = Sys::getInstance()->getBuyChipById(4);
    ASSERT_NE(pack, nullptr);
    // The record is hidden by giving it an id that the lookup for hero 4 does not match. The last
    // line of the test undoes this.
    pack->id = 104;
    PublicPopWin::showBuyChips(4);
    BaseUI* win = shown("PopBuyChips");
    ASSERT_NE(win, nullptr);
    settle();
    const int gifts = giftWindows();
    tap(win, "buy_btn");
    // The player could pay, so the unchanged gems and the missing gift window show that the tap
    // stopped at the absent pack, as the log line confirms.
    EXPECT_EQ(user->getGem(), 500);
    EXPECT_EQ(user->getArmorialPieceCntById(4), 0);
    EXPECT_EQ(giftWindows(), gifts);
    EXPECT_EQ(countLog("PopBuyChips: no piece pack for hero 4"), 1);
    pack->id = 4;
}

TEST_F(PrepWindowsTest, ASecondWeaponWithTooFewGemsOpensTheGemPackAndCloses) {
    UserData* user = player(0);
    // A price of zero would let a player without gems buy, and the refusal could not be seen.
    ASSERT_GT(Sys::getInstance()->getOpenWeaponGemByHeroId(3), 0);
    PublicPopWin::showOpenWeapon(3);
    BaseUI* win = shown("PopOpenWeapon");
    ASSERT_NE(win, nullptr);
    settle();
    const int gifts = giftWindows();
    tap(win, "buy_btn");
    EXPECT_EQ(giftWindows(), gifts + 1);
    EXPECT_EQ(shown("PopOpenWeapon"), nullptr);
    EXPECT_EQ(user->getArmorialPieceCntById(3), 0);
}

TEST_F(PrepWindowsTest, ASecondWeaponBoughtGivesPiecesGroupsAndTheWeapon) {
    UserData* user = player(1000);
    const int cost = Sys::getInstance()->getOpenWeaponGemByHeroId(2);
    int weaponEvents = 0;
    // Registered before the tap and counting, not just noting, so a second event for the same
    // purchase would fail the test.
    engine::listen(*hub(), events::kBuyWeapon, [&] { ++weaponEvents; });
    PublicPopWin::showOpenWeapon(2);
    BaseUI* win = shown("PopOpenWeapon");
    ASSERT_NE(win, nullptr);
    // Searched for under the button, since it is the price on the button itself that has to match
    // the record.
    EXPECT_EQ(dynamic_cast<engine::ui::BitmapText*>(
                  BaseUI::seekNodeByName(win->getNodeByName("buy_btn"), "fntTxt_gemCnt"))
                  ->getString(),
              std::to_string(cost));
    settle();
    tap(win, "buy_btn");
    EXPECT_EQ(user->getGem(), 1000 - cost);
    EXPECT_EQ(user->getArmorialPieceCntById(2), 1200);
    for (int group = 1; group <= 3; ++group) EXPECT_GE(user->getArmorialLv(2, group), 1) << group;
    EXPECT_TRUE(user->getHeroById(2)->isOpenSecondWeapon());
    EXPECT_EQ(weaponEvents, 1);
    EXPECT_EQ(shown("PopOpenWeapon"), nullptr);
}

TEST_F(PrepWindowsTest, TheUnlockHintUnlocksHeroOneForGold) {
    UserData* user = player(0);
    // Adding the difference brings the gold to exactly 30000 whatever it was before. That is the
    // whole price, so the unlock leaves 0.
    user->addGold(30000 - user->getGold());
    PublicPopWin::showUnlockHint();
    BaseUI* win = shown("PopOperateTips");
    ASSERT_NE(win, nullptr);
    EXPECT_FALSE(win->getNodeByName("btn_define")->isVisible());
    EXPECT_EQ(win->getValue("fnt_goldNum"), "30000");
    settle();
    tap(win, "unlock_btn");
    EXPECT_NE(user->getHeroById(1), nullptr);
    EXPECT_EQ(user->getGold(), 0);
    EXPECT_EQ(shown("PopOperateTips"), nullptr);
}

TEST_F(PrepWindowsTest, ABoughtPropIsOnDiskAfterTheFrame) {
    UserData* user = player(100);
    makeLevelStronger();
    PopBuyFightTools* win = openPrep();
    ASSERT_NE(win, nullptr);
    const int saves = user->getSaveCount();
    // Buy, cancel, buy again: an odd number of taps leaves the prop bought, so the gem count on
    // disk must differ from the 100 at the start. All three changes fall before the next frame and
    // have to share one save.
    tap(win, "btn_buy");
    tap(win, "btn_buy");
    tap(win, "btn_buy");
    frames(1);
    EXPECT_EQ(user->getSaveCount(), saves + 1) << "one save for the frame";
    // Read from the file itself, so that a save which was only counted but not written would show.
    engine::ValueMap saved = engine::plist::readMap(user->getSavePath());
    EXPECT_EQ(saved["gem"].asInt(), user->getGem());
}

}  // namespace
