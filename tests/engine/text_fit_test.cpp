// The text-fit check on a fixture layout: each planted fault is reported once with its kind and
// node path, texts that fit and hidden or scrolled-out texts are not; a window skipped by the
// caller is left out.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/io/Files.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/Node.h"
#include "engine/ui/TextFit.h"
#include "support/RuntimeFixture.h"

namespace {

using engine::TextFitFault;
using Kind = TextFitFault::Kind;

class TextFitTest : public bwtest::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::Files::instance().addSearchPath(BW_TEST_FIXTURES);
        root_ = engine::LayoutLoader::createNode("layout/textfit.csb");
        ASSERT_NE(root_, nullptr);
        scene()->addChild(root_);
        frames().step();
    }
    static std::vector<std::string> describe(const std::vector<TextFitFault>& faults) {
        std::vector<std::string> lines;
        for (const TextFitFault& f : faults)
            lines.push_back(f.path + " " + engine::textFitKindName(f.kind) +
                            (f.otherPath.empty() ? "" : " " + f.otherPath));
        return lines;
    }
    engine::Node* root_ = nullptr;
};

TEST_F(TextFitTest, EachPlantedFaultIsReportedAndNothingElse) {
    const std::vector<TextFitFault> faults = engine::findTextFitFaults(root_);
    EXPECT_EQ(describe(faults), (std::vector<std::string>{
                                    "Scene/card/txt_runsOut outside its parent",
                                    "Scene/txt_area outside its box",
                                    "Scene/ok_btn outside its box",
                                    "Scene/txt_left overlaps Scene/txt_right",
                                }));
    // The rectangles are the drawn text and the box it leaves, in design pixels.
    for (const TextFitFault& f : faults) {
        if (f.kind != Kind::OutsideParent) continue;
        EXPECT_NEAR(f.other.size.width, 200, 0.5);
        EXPECT_GT(f.text.size.width, 200);
    }
}

TEST_F(TextFitTest, ASkippedSubtreeAndAMendedTextCountNoMore) {
    engine::Node* card = root_->getChildByName("card");
    std::vector<TextFitFault> faults =
        engine::findTextFitFaults(root_, [card](engine::Node* node) { return node == card; });
    EXPECT_TRUE(std::none_of(faults.begin(), faults.end(), [](const TextFitFault& f) {
        return f.path.find("card") != std::string::npos;
    }));
    // Moved apart, the two labels no longer overlap.
    root_->getChildByName("txt_right")->setPosition(engine::Vec2(300, 400));
    faults = engine::findTextFitFaults(root_);
    EXPECT_TRUE(std::none_of(faults.begin(), faults.end(),
                             [](const TextFitFault& f) { return f.kind == Kind::Overlap; }));
    EXPECT_EQ(engine::describeRect(engine::Rect(1.4f, 2.6f, 10, 20)), "(1, 3, 10, 20)");
}

}  // namespace
