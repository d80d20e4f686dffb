// The window framework: the factories' one-copy rule and pop-up layer, the modal mask, button
// tints, sounds and responses, the Back key, closing from a window's own handler, award icons,
// hero unlocking, the shared instance and the pop-up layer of a screen that goes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/SysLoader.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/WindowFixture.h"
#include "support/SingletonSwap.h"
#include "ui/PopStarAward.h"
#include "ui/PopWin.h"
#include "ui/popGift.h"

namespace {

using windowtest::WindowTest;

// Adds nothing to the fixture; the name of its own keeps these tests in a separate suite.
class WindowFrameworkTest : public WindowTest {};

TEST_F(WindowFrameworkTest, OneCopyWindowsOpenOnceAndOthersEveryTime) {
    // The second call must change neither the list of open windows nor the layer, so both are
    // counted.
    PublicPopWin::showWin();
    PublicPopWin::showWin();
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(layer_->getChildrenCount(), 1u);
    ASSERT_NE(shown("PopWin"), nullptr);
    // 99 keeps windows just below the floating tips, which are placed at 100.
    EXPECT_EQ(shown("PopWin")->getLocalZOrder(), 99);

    // Gift windows of one type may be open twice.
    PublicPopWin::showGift(2, {}, {});
    // Three in all: the PopWin from above and both gifts. closes_ staying at 0 shows that no
    // window was shut to make room for another.
    PublicPopWin::showGift(2, {}, {});
    EXPECT_EQ(closes_, 0);
    EXPECT_EQ(PublicPopWin::openWins.size(), 3u);
    EXPECT_EQ(layer_->getChildrenCount(), 3u);
}

TEST_F(WindowFrameworkTest, WithoutAPopUpLayerAWindowIsRegisteredButUnseen) {
    // With nowhere to show it, the window still goes into openWins. That entry keeps it alive, as
    // it has no parent to do so.
    PublicPopWin::Publiclayer = nullptr;
    PublicPopWin::showWin();
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(PublicPopWin::openWins.at(0)->getParent(), nullptr);
    EXPECT_EQ(PublicPopWin::openWins.at(0)->getName(), "PopWin");
    BaseUI::showTips("nowhere");  // skipped, nothing to add it to
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(WindowFrameworkTest, TheMaskSwallowsTouchesBelowOnceArmedWhileButtonsWork) {
    // A button on the screen under where the window opens.
    engine::ui::Button* below = engine::ui::Button::create("blazewingUI/Common/btn_green.png");
    below->setPosition(engine::Vec2(100, 100));
    below->setTouchEnabled(true);
    int belowTaps = 0;
    below->addTouchEventListener([&](engine::Ref*, engine::ui::TouchEventType t) {
        if (t == engine::ui::TouchEventType::Ended) ++belowTaps;
    });
    layer_->addChild(below);
    PublicPopWin::showStarAward(1);
    BaseUI* win = shown("PopStarAward");
    ASSERT_NE(win, nullptr);
    // Not armed yet: the touch still reaches the screen.
    touch(engine::Vec2(100, 100));
    EXPECT_EQ(belowTaps, 1);
    EXPECT_EQ(win->getModalListener(), nullptr);
    // Lets the opening run to its end. Only then does the window take its modal listener and
    // announce that it is open, so touches made earlier pass through.
    settle();
    EXPECT_NE(win->getModalListener(), nullptr);
    EXPECT_EQ(opens_, 1);
    touch(engine::Vec2(100, 100));
    EXPECT_EQ(belowTaps, 1);
    tap(win, "close_btn");
    EXPECT_TRUE(win->isClosed());
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    // The closed window has to take its mask with it. After this frame the same spot must reach
    // the button below again, which brings the count to 2.
    frames(1);
    touch(engine::Vec2(100, 100));
    EXPECT_EQ(belowTaps, 2);
}

TEST_F(WindowFrameworkTest, SlidingOffAButtonRestoresItsTintWithoutAResponse) {
    PublicPopWin::showStarAward(1);
    BaseUI* win = shown("PopStarAward");
    settle();
    engine::Node* button = win->getNodeByName("btn_get");
    ASSERT_NE(button, nullptr);
    const engine::Vec2 on = centreOf(button);
    // 300 above the middle is well off the button, and the finger stays down: every event here
    // carries touch id 1.
    const engine::Vec2 off = on + engine::Vec2(0, 300);
    // Three quarters of full brightness: 255 × 0.75 = 191.25, cut to 191.
    const engine::Color3B pressed{191, 191, 191};
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Began, 1, on);
    EXPECT_EQ(button->getColor(), pressed);
    // The tint is set on the children as well, so the label or picture on a button darkens with
    // it.
    for (engine::Node* child : button->getChildren()) EXPECT_EQ(child->getColor(), pressed);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, off);
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, on);
    EXPECT_EQ(button->getColor(), pressed);
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Moved, 1, off);
    // The touch ends away from the button, so it is no click: the window stays open and
    // registered.
    hub()->dispatchTouch(engine::EventHub::TouchPhase::Ended, 1, off);
    EXPECT_EQ(button->getColor(), engine::Color3B::white());
    EXPECT_FALSE(win->isClosed());
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
}

TEST_F(WindowFrameworkTest, ClickSoundsGoByTheButtonsName) {
    // Two names have a sound of their own. Others, such as btn_get, fall back to the common one.
    const std::pair<const char*, const char*> cases[] = {
        {"close_btn", "common_backbutton"},
        {"combat_btn", "start_fight"},
        {"btn_get", "common_button"},
        {"", "common_button"},
    };
    for (const auto& [button, sound] : cases)
        EXPECT_EQ(BaseUI::clickSoundFor(button), sound) << button;
}

TEST_F(WindowFrameworkTest, BackClosesTheNewestWindowThenTheOlderThenSavesAndOffersToQuit) {
    // Stands for the screen that listens for the Back key. It is not a registered window, so
    // openWins counts only the two opened below.
    BaseUI* screenUI = BaseUI::create();
    layer_->addChild(screenUI);
    screenUI->intiKeyBoardListner();
    PublicPopWin::showStarAward(1);
    PublicPopWin::showWin();
    ASSERT_EQ(PublicPopWin::openWins.size(), 2u);
    const int saves = UserData::getInstance()->getSaveCount();

    // The pair closes just one window. The later calls send only the release, which is enough by
    // itself, so Back acts when the key comes up.
    hub()->dispatchKey(engine::KeyCode::Back, true);
    hub()->dispatchKey(engine::KeyCode::Back, false);
    ASSERT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(PublicPopWin::openWins.at(0)->getName(), "PopStarAward");
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
    // Closing windows must not save. The save comes only with the Back press that finds no window
    // open.
    EXPECT_EQ(UserData::getInstance()->getSaveCount(), saves);
    EXPECT_EQ(shown("PopQuitOut"), nullptr);
    hub()->dispatchKey(engine::KeyCode::Back, false);
    EXPECT_EQ(UserData::getInstance()->getSaveCount(), saves + 1);
    EXPECT_NE(shown("PopQuitOut"), nullptr);
    // Two windows were closed; offering to quit opens one and adds no close.
    EXPECT_EQ(closes_, 2);
}

TEST_F(WindowFrameworkTest, AWindowClosingFromItsOwnHandlerStaysUsableUntilTheFrameEnds) {
    PublicPopWin::showStarAward(1);
    // Holds a reference, because closing takes the window off both the layer and the open list,
    // and the checks after it still read from it.
    engine::RefPtr<BaseUI> win(shown("PopStarAward"));
    settle();
    tap(win.get(), "close_btn");
    EXPECT_TRUE(win->isClosed());
    EXPECT_EQ(win->getParent(), nullptr);
    EXPECT_EQ(closes_, 1);
    // Closing again changes nothing and announces nothing.
    win->closePopWin(true);
    EXPECT_EQ(closes_, 1);
    EXPECT_TRUE(PublicPopWin::openWins.empty());
}

TEST_F(WindowFrameworkTest, ClosingAWindowNotRegisteredStillAnnouncesIt) {
    // Made directly and not through a PublicPopWin factory, so openWins does not know it. It must
    // still leave its parent and be announced.
    engine::RefPtr<PopWin> win(PopWin::create());
    layer_->addChild(win.get());
    win->closePopWin(true);
    EXPECT_EQ(win->getParent(), nullptr);
    EXPECT_EQ(closes_, 1);
}

TEST_F(WindowFrameworkTest, NodesAreFoundDepthFirstAndSettersSkipMissingOnes) {
    PublicPopWin::showWin();
    BaseUI* win = shown("PopWin");
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->getCSBName(), "PopWin");
    // The search includes the layout's root, which bears the layout's own name.
    EXPECT_EQ(win->getNodeByName("PopWin"), win->getLayoutRoot());
    // "txt_target" is under each target: the first target's comes first.
    EXPECT_EQ(win->getNodeByName("txt_target")->getParent(), win->getNodeByName("target_1"));
    EXPECT_EQ(win->getNodeByName("no_such_node"), nullptr);
    // The three setters on a missing name have no result to check; the test passes this point only
    // if they return without crashing.
    win->setTextBMFontValue("no_such_node", "x");
    win->setVisible("no_such_node", false);
    win->setEnable("no_such_node", false);
    EXPECT_EQ(win->getValue("no_such_node"), "");
    win->setTextBMFontValue("fntTxt_goldCnt", "77");
    EXPECT_EQ(win->getValue("fntTxt_goldCnt"), "77");
    // One call switches off both halves: the button takes no touches and is drawn in its dull
    // state.
    win->setEnable("btn_define", false);
    auto* button = dynamic_cast<engine::ui::Widget*>(win->getNodeByName("btn_define"));
    EXPECT_FALSE(button->isTouchEnabled());
    EXPECT_FALSE(button->isBright());
}

TEST_F(WindowFrameworkTest, AMissingLayoutLeavesAWorkingEmptyWindow) {
    BaseUI* win = BaseUI::create();
    win->initWidget("NoSuchLayout", 2);
    EXPECT_EQ(win->getLayoutRoot(), nullptr);
    EXPECT_EQ(win->getNodeByName("btn_define"), nullptr);
    // With no layout root, opening and the pop-up animation must still run through. The name and
    // the position are kept although nothing was loaded.
    win->openPopWin();
    win->popWinAction();
    EXPECT_EQ(win->getCSBName(), "NoSuchLayout");
    EXPECT_EQ(win->getWinX(), 667);
    EXPECT_EQ(win->getWinY(), 375);
}

TEST_F(WindowFrameworkTest, AwardIcons) {
    // Gold is also the fallback: 0 and 30, which have no icon of their own, get it too.
    const std::pair<int, const char*> cases[] = {
        {1, "blazewingUI/Common/gold.png"},
        {3, "blazewingUI/Common/gold.png"},
        {22, "blazewingUI/Common/gold.png"},
        {0, "blazewingUI/Common/gold.png"},
        {30, "blazewingUI/Common/gold.png"},
        {2, "blazewingUI/Common/gem.png"},
        {12, "blazewingUI/RoleView/expBook_s.png"},
        {23, "blazewingUI/Common/chips_2.png"},
        {24, "blazewingUI/Common/chips_1.png"},
        {25, "blazewingUI/Common/chips_3.png"},
        {29, "blazewingUI/PopBuyFightTools/pic_fullSkill.png"},
    };
    for (const auto& [type, path] : cases) EXPECT_EQ(BaseUI::getAwardImgPath(type), path) << type;
}

TEST_F(WindowFrameworkTest, UnlockingHeroes) {
    // The shipped tables with a sixth hero, bought with gold.
    bwtest::installSingleton<Sys>(Sys::load([](const std::string& name) {
        // Rows come from the shipped loader. Only the heroes' table gets an extra one; the others
        // pass through unchanged.
        engine::ValueList rows = loadSysFile(name);
        if (name == "sys_heros.xml")
            rows.push_back(
                engine::Value(engine::ValueMap{{"id", 6}, {"model", 1}, {"hpBase", 100}}));
        return rows;
    }));
    struct Case {
        int hero;
        int gold;
        bool added;
        int goldAfter;
        int gift;  // the gift type of the window opened instead, or 0
    };
    // Hero 6 costs 30000: with 29999 nothing is bought and gift 11 opens, with 30000 he is added
    // and 0 is left. Heroes 3 to 5 open their gift windows even with 30000 in hand, and the gold
    // stays.
    const Case cases[] = {
        {2, 0, true, 0, 0},           {3, 30000, false, 30000, 2},  {4, 30000, false, 30000, 1},
        {5, 30000, false, 30000, 3},  {6, 29999, false, 29999, 11}, {6, 30000, true, 0, 0},
        {99, 30000, false, 30000, 0},  // no such hero: no gold taken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hero);
        // The order matters: the old user goes first, then the files, and only then is a new one
        // made, so it finds no save and each row starts without earlier heroes.
        UserData::destroyInstance();
        std::filesystem::remove_all(writable_.str());
        std::filesystem::create_directories(writable_.str());
        UserData* user = UserData::getInstance();
        // Adds the difference, which may be negative, so the gold comes to exactly c.gold whatever
        // a new user starts with.
        user->addGold(c.gold - user->getGold());
        logLines_.clear();
        BaseUI::unlockHero(c.hero);
        EXPECT_EQ(user->getHeroById(c.hero) != nullptr, c.added);
        EXPECT_EQ(user->getGold(), c.goldAfter);
        // back() must not be called on an empty list, hence the test first. A window of another
        // kind casts to null and counts as gift 0.
        auto* gift = PublicPopWin::openWins.empty()
                         ? nullptr
                         : dynamic_cast<popGift*>(PublicPopWin::openWins.back());
        EXPECT_EQ(gift ? gift->getGiftType() : 0, c.gift);
        // Otherwise the next row would take this row's gift window for its own.
        PublicPopWin::openWins.clear();
    }
}

TEST_F(WindowFrameworkTest, TheSharedInstanceIsClearedByAnyWindowDestroyed) {
    // Clears out what the set-up left in the pool, so that the drain further down destroys `first`
    // and no leftover window.
    engine::ReleasePool::instance().drain();
    // Held by the pool alone, while `second` has a RefPtr too; that is why the next drain destroys
    // only this one.
    BaseUI* first = BaseUI::create();
    EXPECT_EQ(BaseUI::_instance, first);
    engine::RefPtr<BaseUI> second(BaseUI::create());
    EXPECT_EQ(BaseUI::_instance, second.get());
    // Only the first goes: the newer one is still alive, yet the instance is cleared.
    engine::ReleasePool::instance().drain();
    EXPECT_EQ(BaseUI::_instance, nullptr);
    // With the instance cleared, getInstance() makes a new one, and the second call must return
    // that same one.
    BaseUI* bare = BaseUI::getInstance();
    EXPECT_NE(bare, nullptr);
    EXPECT_EQ(BaseUI::getInstance(), bare);
}

TEST_F(WindowFrameworkTest, AScreenForgetsItsPopUpLayerOnlyWhileItStillIsTheOne) {
    engine::Layer* other = engine::Layer::create();
    // A screen that goes after the next one has set its own layer must not wipe that layer, so any
    // layer but the current one is ignored.
    PublicPopWin::forgetLayer(other);
    EXPECT_EQ(PublicPopWin::Publiclayer, layer_);
    PublicPopWin::forgetLayer(layer_);
    EXPECT_EQ(PublicPopWin::Publiclayer, nullptr);
    PublicPopWin::showStarAward(1);
    EXPECT_EQ(PublicPopWin::openWins.size(), 1u);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(WindowFrameworkTest, TextsComeFromTheTableAndMissingKeysAreEmpty) {
    // The argument is a key into the text table, and the trailing space belongs to the stored
    // text. A missing key gives an empty string, not the key itself.
    EXPECT_EQ(BaseUI::GBKToUTF8("fightValue"), "Power ");
    EXPECT_EQ(BaseUI::GBKToUTF8("no such key"), "");
}

TEST_F(WindowFrameworkTest, TipsFloatOnThePopUpLayerAndGo) {
    BaseUI::showTips("hello");
    ASSERT_EQ(layer_->getChildrenCount(), 1u);
    engine::Node* tip = layer_->getChildren().front();
    EXPECT_EQ(tip->getLocalZOrder(), 100);
    auto* text = dynamic_cast<engine::ui::Text*>(BaseUI::seekNodeByName(tip, "txt_tips"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "hello");
    // One and a half seconds at 60 frames each, by which time the tip must have removed itself.
    frames(90);
    EXPECT_EQ(layer_->getChildrenCount(), 0u);
}

TEST_F(WindowFrameworkTest, GreyedSpritesDrawGreyAndRevertedOnesNormally) {
    engine::Sprite* sprite = engine::Sprite::create("blazewingUI/Common/gold.png");
    ASSERT_NE(sprite, nullptr);
    // Greying goes through the sprite's colour filter, so reverting means setting that filter back
    // to None.
    BaseUI::graySprite(sprite);
    EXPECT_EQ(sprite->getColorFilter(), engine::ColorFilter::Gray);
    BaseUI::revertSprite(sprite);
    EXPECT_EQ(sprite->getColorFilter(), engine::ColorFilter::None);
    // Null must simply be ignored; there is nothing to compare, and a crash would be the failure.
    BaseUI::graySprite(nullptr);
}

}  // namespace
