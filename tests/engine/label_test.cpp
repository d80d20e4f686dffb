// TrueType and system-font labels: sizes that follow the text, wrapping, the default-font
// fallback, outline and shadow, and re-rendering only on change.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/RecordingRenderer.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/io/Files.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"

using namespace engine;

namespace {

// Collects the log lines in memory and keeps them off stderr, so that tests can count the warnings
// about missing fonts.
class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::instance().addSearchPath(BW_TEST_FIXTURES);
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        setLogToStderr(false);
    }
    void TearDown() override {
        removeLogSink(sink_);
        setLogToStderr(true);
        // Frees what a test left in the release pool, so that nothing is carried over into the
        // next one.
        ReleasePool::instance().drain();
    }
    int linesMentioning(const std::string& word) const {
        int n = 0;
        for (const auto& l : lines_) n += l.find(word) != std::string::npos ? 1 : 0;
        return n;
    }

    std::vector<std::string> lines_;
    int sink_ = 0;
};

// Pixels of the rendered texture whose alpha is at least `minAlpha`.
std::vector<const uint8_t*> opaquePixels(const Texture* texture, uint8_t minAlpha) {
    // The pointers returned lead into the texture's own pixel buffer, so they are good only while
    // the texture lives and keeps those pixels.
    std::vector<const uint8_t*> out;
    const auto& px = texture->getPixels();
    // Four bytes a pixel with alpha last. Testing i + 3 keeps an incomplete last pixel from being
    // read past the end.
    for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
        if (px[i + 3] >= minAlpha) out.push_back(&px[i]);
    }
    return out;
}

TEST_F(LabelTest, DefaultFontIsAvailable) {
    EXPECT_FALSE(FontCache::instance().defaultFontPath().empty());
    EXPECT_NE(FontCache::instance().getDefault(20), nullptr);
}

TEST_F(LabelTest, WidthGrowsWithTextAndHeightStaysOneLine) {
    RefPtr<Label> one(Label::createWithSystemFont("W", 24));
    RefPtr<Label> two(Label::createWithSystemFont("WW", 24));
    RefPtr<Label> four(Label::createWithSystemFont("WWWW", 24));
    ASSERT_TRUE(one && two && four);
    EXPECT_GT(one->getContentSize().width, 0);
    EXPECT_GT(one->getContentSize().height, 0);
    EXPECT_GT(two->getContentSize().width, one->getContentSize().width);
    EXPECT_GT(four->getContentSize().width, two->getContentSize().width);
    // Equal letters advance equally, so four take four times the width of one. The 2 units of
    // slack absorb rounding.
    EXPECT_NEAR(four->getContentSize().width, 4 * one->getContentSize().width, 2);
    EXPECT_EQ(one->getContentSize().height, four->getContentSize().height);
    EXPECT_EQ(four->getLineCount(), 1);
}

TEST_F(LabelTest, BiggerFontGivesBiggerSize) {
    RefPtr<Label> small(Label::createWithSystemFont("Score", 12));
    RefPtr<Label> big(Label::createWithSystemFont("Score", 36));
    // The font is three times as big, but only more than twice the size is asked for, since glyph
    // sizes and line heights are rounded.
    EXPECT_GT(big->getContentSize().width, 2 * small->getContentSize().width);
    EXPECT_GT(big->getContentSize().height, 2 * small->getContentSize().height);
    EXPECT_FLOAT_EQ(big->getFontSize(), 36);
}

TEST_F(LabelTest, SetStringUpdatesTheSize) {
    RefPtr<Label> label(Label::createWithSystemFont("%0", 20));
    // The size is asked for again after each setString() with no draw in between, so it has to
    // follow the text without one.
    float before = label->getContentSize().width;
    label->setString("100%");
    EXPECT_EQ(label->getString(), "100%");
    EXPECT_GT(label->getContentSize().width, before);
    label->setString("");
    EXPECT_EQ(label->getContentSize().width, 0);
}

TEST_F(LabelTest, WrapsAtTheMaximumLineWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog again and again";
    RefPtr<Label> label(Label::createWithSystemFont(text, 20));
    const Size single = label->getContentSize();
    // Makes sure the text really needs wrapping: at over 200 wide on one line it cannot fit the
    // limit of 120.
    ASSERT_GT(single.width, 200);
    label->setMaxLineWidth(120);
    const Size wrapped = label->getContentSize();
    EXPECT_LE(wrapped.width, 120);
    EXPECT_GT(wrapped.width, 60);  // lines are filled, not one word each
    EXPECT_GT(label->getLineCount(), 2);
    EXPECT_GT(wrapped.height, 2 * single.height);
    // A limit of 0 means no wrapping, and the size must come back exactly, with nothing kept from
    // the wrapped layout.
    label->setMaxLineWidth(0);
    EXPECT_EQ(label->getContentSize(), single);
}

TEST_F(LabelTest, NewlinesStartNewLines) {
    RefPtr<Label> one(Label::createWithSystemFont("line", 20));
    RefPtr<Label> three(Label::createWithSystemFont("line\nline\nline", 20));
    EXPECT_EQ(three->getLineCount(), 3);
    // The block is as wide as its widest line, and all three are the same word, so the width
    // equals that of the single line.
    EXPECT_FLOAT_EQ(three->getContentSize().width, one->getContentSize().width);
    // Two and a half and not three, because line spacing may differ from the height of a lone
    // line.
    EXPECT_GT(three->getContentSize().height, 2.5f * one->getContentSize().height);
}

// There is no space to break at, so keeping to the limit means splitting the word itself.
TEST_F(LabelTest, AWordLongerThanTheLineIsBrokenBetweenLetters) {
    RefPtr<Label> label(Label::createWithSystemFont("Supercalifragilistic", 20));
    label->setMaxLineWidth(50);
    EXPECT_LE(label->getContentSize().width, 50);
    EXPECT_GT(label->getLineCount(), 2);
}

TEST_F(LabelTest, MissingTrueTypeFontFallsBackAndLogsOncePerName) {
    const std::string missing = "ui/font/MyriadPro-Bold.ttf";
    RefPtr<Label> first(Label::createWithTTF("%0", missing, 20));
    RefPtr<Label> second(Label::createWithTTF("45%", missing, 20));
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_GT(first->getContentSize().width, 0);
    EXPECT_GT(first->getContentSize().height, 0);
    // The label reports the name it was asked for, not the font that stood in for it.
    EXPECT_EQ(first->getFontFile(), missing);
    // Two labels asked for the same missing file, yet only one line was written.
    EXPECT_EQ(linesMentioning("MyriadPro-Bold.ttf"), 1);

    // The fallback is the default font, so the size matches a system-font label.
    RefPtr<Label> system(Label::createWithSystemFont("45%", 20));
    EXPECT_EQ(second->getContentSize(), system->getContentSize());

    RefPtr<Label> other(Label::createWithTTF("x", "ui/font/Other-Missing.ttf", 20));
    // A different name gets its own line, so the warning is held back per name and not after the
    // first one overall.
    EXPECT_EQ(linesMentioning("Other-Missing.ttf"), 1);
}

TEST_F(LabelTest, ExistingTrueTypeFileIsUsed) {
    const std::string bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // The path belongs to the system and not to the fixtures, so a machine without this font skips
    // the test instead of failing it.
    if (!Files::instance().exists(bold)) GTEST_SKIP() << "no bold face installed";
    RefPtr<Label> regular(Label::createWithSystemFont("Wide bold text", 20));
    RefPtr<Label> label(Label::createWithTTF("Wide bold text", bold, 20));
    EXPECT_EQ(linesMentioning("DejaVuSans-Bold"), 0);
    // The missing log line shows there was no fallback. The greater width shows that the bold face
    // was really used, since the default font would give equal widths.
    EXPECT_GT(label->getContentSize().width, regular->getContentSize().width);
}

TEST_F(LabelTest, OutlineWidensTheBlockOnEachSide) {
    RefPtr<Label> plain(Label::createWithSystemFont("%0", 20));
    RefPtr<Label> outlined(Label::createWithSystemFont("%0", 20));
    outlined->enableOutline(Color4B{0, 0, 0, 204}, 1);
    // An outline of 1 adds one unit on the left and one on the right, hence 2 in all, and the same
    // for top and bottom.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 2);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 2);
}

TEST_F(LabelTest, RenderedTextureCarriesTextAndOutlineColours) {
    RefPtr<Label> label(Label::createWithSystemFont("H", 40));
    label->setTextColor(Color4B{255, 0, 0, 255});
    label->enableOutline(Color4B{0, 0, 255, 255}, 2);
    const Texture* texture = label->getRenderedTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getContentSize(), label->getContentSize());
    int red = 0, blue = 0;
    // Edge pixels are partly transparent or blend both colours. The alpha floor of 250 and the
    // narrow colour ranges leave only pixels that are clearly text or clearly outline.
    for (const uint8_t* p : opaquePixels(texture, 250)) {
        if (p[0] > 200 && p[1] < 40 && p[2] < 40) ++red;
        if (p[2] > 200 && p[0] < 40 && p[1] < 40) ++blue;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
}

TEST_F(LabelTest, ShadowExtendsTheTextureButNotTheContentSize) {
    RefPtr<Label> label(Label::createWithSystemFont("Hi", 30));
    const Size size = label->getContentSize();
    // The offset is 3 to the right and, as y points up, 2 down. The texture grows by just those
    // amounts, while layout still sees the unshadowed size.
    label->enableShadow(Color4B{0, 0, 0, 204}, Vec2(3, -2));
    EXPECT_EQ(label->getContentSize(), size);
    const Texture* texture = label->getRenderedTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), int(size.width) + 3);
    EXPECT_EQ(texture->getPixelsHigh(), int(size.height) + 2);

    // The quad is placed so that the text block, not the shadow, covers the content box:
    // the shadow hangs below and to the right.
    bwtest::RecordingRenderer renderer;
    label->draw(renderer, Affine::identity());
    auto quads = renderer.ofKind(bwtest::RecordingRenderer::Kind::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].quad.offset.x, 0);
    // The bottom of the texture lies 2 below the content box, which puts the text back where it
    // would be without a shadow.
    EXPECT_FLOAT_EQ(quads[0].quad.offset.y, -2);
}

TEST_F(LabelTest, RendersAgainOnlyWhenTextOrStyleChanges) {
    RefPtr<Label> label(Label::createWithSystemFont("12%", 20));
    // Holding a reference keeps this texture alive, so the pointer comparison below cannot be
    // fooled by a new texture at the same address.
    RefPtr<Texture> first(label->getRenderedTexture());
    ASSERT_TRUE(first);
    EXPECT_EQ(label->getRenderCount(), 1);
    bwtest::RecordingRenderer renderer;
    label->draw(renderer, Affine::identity());
    label->draw(renderer, Affine::identity());
    // Setting the text and colour the label already has is not a change, so the texture must be
    // the same object and the count stay at 1. White is the colour a new label starts with.
    label->setString("12%");
    label->setTextColor(Color4B{255, 255, 255, 255});
    EXPECT_EQ(label->getRenderedTexture(), first.get());
    EXPECT_EQ(label->getRenderCount(), 1);

    struct Change {
        const char* what;
        // None of the lambdas in the table captures anything, so each converts to a plain function
        // pointer.
        void (*apply)(Label&);
    };
    const Change changes[] = {
        {"text", [](Label& l) { l.setString("13%"); }},
        {"colour", [](Label& l) { l.setTextColor(Color4B{10, 20, 30, 255}); }},
        {"outline", [](Label& l) { l.enableOutline(Color4B{0, 0, 0, 204}, 1); }},
        {"shadow", [](Label& l) { l.enableShadow(Color4B{0, 0, 0, 255}, Vec2(1, -1)); }},
        {"line width", [](Label& l) { l.setMaxLineWidth(10); }},
    };
    int expected = 1;
    // The changes pile up on one label. Each is followed by two draws, and the count may rise by
    // one only: the first draw renders and the second reuses the texture. It goes from 2 after the
    // text to 6 after the line width.
    for (const auto& change : changes) {
        change.apply(*label);
        label->draw(renderer, Affine::identity());
        label->draw(renderer, Affine::identity());
        EXPECT_EQ(label->getRenderCount(), ++expected) << change.what;
    }
}

TEST_F(LabelTest, DrawsOneQuadTintedByDisplayedColourAndOpacity) {
    RefPtr<Label> label(Label::createWithSystemFont("Go", 24));
    label->setColor(Color3B{200, 100, 50});
    label->setOpacity(128);
    bwtest::RecordingRenderer renderer;
    // An identity matrix moved by (30, 40), which must reach the quad unchanged.
    const Affine at = Affine{1, 0, 0, 1, 30, 40};
    label->draw(renderer, at);
    ASSERT_EQ(renderer.calls.size(), 1u);
    const TexturedQuad& quad = renderer.calls[0].quad;
    EXPECT_NE(quad.texture, nullptr);
    // The node's colour and opacity travel as the quad's tint, with the opacity of 128 as its
    // alpha.
    EXPECT_EQ(quad.color, (Color4B{200, 100, 50, 128}));
    EXPECT_EQ(quad.size, label->getContentSize());
    EXPECT_FLOAT_EQ(quad.transform.tx, 30);
    EXPECT_FLOAT_EQ(quad.transform.ty, 40);
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    RefPtr<Label> label(Label::createWithSystemFont("", 24));
    EXPECT_EQ(label->getContentSize(), Size());
    bwtest::RecordingRenderer renderer;
    label->draw(renderer, Affine::identity());
    // Not even an empty quad is sent to the renderer.
    EXPECT_TRUE(renderer.calls.empty());
}

TEST_F(LabelTest, CentredAnchorByDefault) {
    RefPtr<Label> label(Label::createWithSystemFont("x", 24));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FALSE(label->isBitmapFont());
}

TEST(TextWrap, BreaksAtSpacesAndBetweenCjkCharacters) {
    // Every character is 10 wide, so the cases do not depend on a font: a limit of 50 holds
    // exactly five characters.
    auto width = [](const std::u32string& s) { return float(s.size() * 10); };
    struct Case {
        std::string text;
        float max;
        std::vector<std::string> lines;
    };
    // "aa bb" measures 50 and just fits, while adding " cc" would make 80, so "cc" moves down. A
    // limit of 0 keeps one line. Both spaces at a break are dropped, and a word without spaces is
    // cut every three letters at 30. The last case is four Chinese characters, 40 wide, split two
    // and two at 20 with no space between them.
    const std::vector<Case> cases = {
        {"aa bb cc", 50, {"aa bb", "cc"}},
        {"aa bb cc", 0, {"aa bb cc"}},
        {"aa  bb", 30, {"aa", "bb"}},
        {"abcdefg", 30, {"abc", "def", "g"}},
        {"a\nb", 100, {"a", "b"}},
        {"\xe4\xbd\xa0\xe5\xa5\xbd\xe4\xbd\xa0\xe5\xa5\xbd", 20,
         {"\xe4\xbd\xa0\xe5\xa5\xbd", "\xe4\xbd\xa0\xe5\xa5\xbd"}},
    };
    for (const auto& c : cases) {
        // Wrapping works on whole code points, so a break can never fall inside a multi-byte
        // character. The lines are encoded again only for the comparison.
        auto lines = wrapText(decodeUtf8(c.text), c.max, width);
        std::vector<std::string> got;
        for (const auto& l : lines) got.push_back(encodeUtf8(l));
        EXPECT_EQ(got, c.lines) << c.text << " at " << c.max;
    }
}

TEST(TextWrap, Utf8RoundTripAndMalformedBytes) {
    // One character each of one, two, three and four bytes, which covers every length UTF-8 has.
    const std::string text = "A\xc3\xa9\xe4\xbd\xa0\xf0\x9f\x98\x80";
    auto decoded = decodeUtf8(text);
    EXPECT_EQ(decoded, (std::u32string{U'A', 0xE9, 0x4F60, 0x1F600}));
    EXPECT_EQ(encodeUtf8(decoded), text);
    // A byte that can never start a character and a sequence cut off by the end of the text each
    // become U+FFFD, and the letter between them survives. The literal is split because the a
    // would otherwise be read as another hex digit of the escape.
    EXPECT_EQ(decodeUtf8("\xff" "a\xe4"), (std::u32string{0xFFFD, U'a', 0xFFFD}));
}

}  // namespace
