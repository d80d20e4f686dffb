// Story dialogues: pages shown one per tap with their portraits, speakers and lines, `done`
// once after the last, and the chains that name a page without a record.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/SysLoader.h"
#include "engine/io/Files.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/Text.h"
#include "game/WindowFixture.h"
#include "support/SingletonSwap.h"
#include "ui/StoryDialog.h"

namespace {

using windowtest::WindowTest;

// Each test installs its own lines or keeps the shipped ones, opens a dialogue on the layer and
// taps through it. Progress is read from done_, the log and the dialogue's nodes.
class StoryDialogTest : public WindowTest {
  protected:
    // The shipped tables with dialogue lines of the test's own.
    void useDialogues(std::vector<engine::ValueMap> lines) {
        // Only the dialogue table is replaced; every other name still goes to loadSysFile(). Call
        // this before open(), which looks its pages up in the installed tables.
        bwtest::installSingleton<Sys>(Sys::load([lines](const std::string& name) {
            if (name != "sys_storydialogs.xml") return loadSysFile(name);
            engine::ValueList rows;
            for (const engine::ValueMap& line : lines) rows.push_back(engine::Value(line));
            return rows;
        }));
    }

    // Name and text are derived from the id, so a label tells which page is on show. Side 1 uses
    // the left portrait and 2 the right; next is the id of the following page, with 0 ending the
    // chain.
    static engine::ValueMap line(int id, int side, const char* avatar, int next) {
        return engine::ValueMap{{"id", id},
                                {"side", side},
                                {"avatar", avatar},
                                {"name", std::string("speaker ") + std::to_string(id)},
                                {"text", std::string("line ") + std::to_string(id)},
                                {"next", next}};
    }

    // The dialogue takes itself off the layer when it ends. A test that reads it afterwards must
    // hold it in a RefPtr, as the returned pointer does not keep it alive.
    StoryDialog* open(int id) {
        StoryDialog* dialog = StoryDialog::create(id, [this] { ++done_; });
        layer_->addChild(dialog);
        return dialog;
    }

    static engine::Node* node(StoryDialog* dialog, const char* name) {
        return BaseUI::seekNodeByName(dialog, name);
    }

    void tapAnywhere() { touch(engine::Vec2(667, 600)); }

    // A counter and not a flag, so that a second run of the callback shows up as 2.
    int done_ = 0;
};

TEST_F(StoryDialogTest, TwoPagesNeedTwoTapsAndDoneRunsOnceAfterTheSecond) {
    useDialogues({line(1, 1, "3", 2), line(2, 2, "wizo", 0)});
    engine::RefPtr<StoryDialog> dialog(open(1));
    // The first page is already up when open() returns, before any frame has run.
    EXPECT_EQ(countLog("dialogue 1"), 1);
    engine::Node* left = node(dialog.get(), "container_role_L");
    engine::Node* right = node(dialog.get(), "container_role_R");
    EXPECT_TRUE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
    EXPECT_FLOAT_EQ(left->getScale(), 1.2f);
    EXPECT_EQ(dynamic_cast<engine::ui::BitmapText*>(node(dialog.get(), "fntTxt_name"))->getString(),
              "speaker 1");
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(dialog.get(), "txtDrama"))->getString(),
              "line 1");
    EXPECT_EQ(dialog->getChildByName("mask")->getOpacity(), 150);

    frames(3);
    tapAnywhere();
    EXPECT_EQ(done_, 0);
    EXPECT_EQ(dialog->getDialogId(), 2);
    EXPECT_EQ(countLog("dialogue 2"), 1);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(right->isVisible());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(node(dialog.get(), "txtDrama"))->getString(),
              "line 2");

    tapAnywhere();
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The dialogue is closed by now; a further tap and two more frames must not run the callback
    // again.
    tapAnywhere();
    frames(2);
    EXPECT_EQ(done_, 1);
}

TEST_F(StoryDialogTest, TheDialogueTakesEveryTouchWhileOpen) {
    useDialogues({line(1, 1, "3", 0)});
    int below = 0;
    engine::TouchOneByOneListener* under = engine::TouchOneByOneListener::create();
    // Returning true claims the touch, so this listener would count each tap that the dialogue let
    // through.
    under->onTouchBegan = [&](engine::Touch*) {
        ++below;
        return true;
    };
    hub()->addGlobalListener(under);
    open(1);
    frames(1);
    tapAnywhere();
    EXPECT_EQ(below, 0);
    EXPECT_EQ(done_, 1);
    // The single page ended on the first tap. The second reaches the listener below, which shows
    // that a closed dialogue no longer holds touches back.
    tapAnywhere();
    EXPECT_EQ(below, 1);
}

TEST_F(StoryDialogTest, PortraitsByAvatarLength) {
    // The samples sit on both sides of the border: "12", with two characters, still gives a
    // numbered role picture, while "abc", with three, already gives a file of its own name.
    const std::pair<const char*, const char*> cases[] = {
        {"3", "blazewingUI/HeroPic/role3.png"},
        {"12", "blazewingUI/HeroPic/role12.png"},
        {"wizo", "ui/roleImage/wizo.png"},
        {"abc", "ui/roleImage/abc.png"},
    };
    for (const auto& [avatar, path] : cases)
        EXPECT_EQ(StoryDialog::portraitPath(avatar), path) << avatar;
}

TEST_F(StoryDialogTest, AChainNamingAPageWithoutARecordEnds) {
    // Page 1 names page 9, which has no row. The tap that leaves page 1 must end the dialogue at
    // once, without logging a page 9.
    useDialogues({line(1, 1, "3", 9)});
    engine::RefPtr<StoryDialog> dialog(open(1));
    frames(1);
    tapAnywhere();
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(countLog("dialogue 9"), 0);
}

TEST_F(StoryDialogTest, ADialogueWithoutItsFirstPageEndsOnceAdded) {
    useDialogues({});
    engine::RefPtr<StoryDialog> dialog(open(5));
    // With no page to show, the callback still waits: it runs neither in create() nor in
    // addChild(), but on the next frame.
    EXPECT_EQ(done_, 0);
    frames(1);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    frames(2);
    EXPECT_EQ(done_, 1);
}

TEST_F(StoryDialogTest, ADialogueWithoutItsLayoutEndsOnceAddedInsteadOfHoldingForEver) {
    useDialogues({line(1, 1, "3", 0)});
    const std::string empty = ::testing::TempDir() + "story_dialog_no_content/";
    std::filesystem::create_directories(empty);
    // Page 1 has its record, but with an empty resource directory the layout cannot be found, so
    // the layout alone is what this dialogue lacks.
    engine::Files::instance().setResourceRoot(empty);
    engine::RefPtr<StoryDialog> dialog(open(1));
    frames(1);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(countLog("dialogue 1: \"blazewingUI/PopDrama.csb\" has no \"base\"; skipped"), 1);
    // The skip message above begins with the same words, so this relies on countLog() not counting
    // partial matches.
    EXPECT_EQ(countLog("dialogue 1"), 0);  // no page was shown
}

TEST_F(StoryDialogTest, TheTutorialLevelsDialoguesAllShow) {
    const Sys::Map* tutorial = Sys::getInstance()->getMapById(1000);
    ASSERT_NE(tutorial, nullptr);
    for (int first : {tutorial->dlgHeroEnter, tutorial->dlgBossEnter, tutorial->dlgMapEnd}) {
        SCOPED_TRACE(first);
        ASSERT_NE(first, 0);
        // The counter is shared by the three dialogues, and the tap loop stops on it. Without the
        // reset, the second dialogue would get no taps at all.
        done_ = 0;
        open(first);
        frames(1);
        // The limit of 20 taps keeps a chain that loops back on itself from hanging the test;
        // done_ then stays 0 and the check below fails.
        for (int taps = 0; taps < 20 && done_ == 0; ++taps) tapAnywhere();
        EXPECT_EQ(done_, 1);
        EXPECT_EQ(countLog("dialogue " + std::to_string(first)), 1);
    }
}

}  // namespace
