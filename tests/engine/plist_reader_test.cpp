// The property-list reader on markup that real files carry around the values: prologs,
// comments, processing instructions, attributes, elements it does not know, and broken
// markup that must be refused rather than half read.

#include <gtest/gtest.h>

#include <ostream>

#include "engine/io/Plist.h"

using engine::Value;
using engine::ValueList;
using engine::ValueMap;
namespace plist = engine::plist;

namespace {

// One row of the accept table. The text goes to the parser exactly as written, with no prolog or
// plist element added, because the markup around the value is what is being tested. The label
// becomes part of the test name, so it must be unique and use only letters, digits and
// underscores.
struct AcceptCase {
    const char* label;
    std::string text;
    Value expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of AcceptCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const AcceptCase& c, std::ostream* os) { *os << c.label; }

class PlistReaderAccepts : public ::testing::TestWithParam<AcceptCase> {};

TEST_P(PlistReaderAccepts, ReadsTheValue) {
    const AcceptCase& c = GetParam();
    Value out;
    std::string error;
    // A failed parse stops the case here, so its error text is shown and the value is not
    // compared.
    ASSERT_TRUE(plist::parse(c.text, out, &error)) << error;
    EXPECT_EQ(out, c.expected);
}

// Comment rows depend on where "-->" first appears after "<!--". In "a<!---->b<!--->c-->" the
// first comment is empty, and the second holds "->c" because its own opening dashes cannot close
// it, which leaves "ab". References that cannot be decoded, such as &#xZZ; and &#0;, stay in the
// string as typed. For a key given twice the later value wins, even with another key between the
// two.
INSTANTIATE_TEST_SUITE_P(
    Table, PlistReaderAccepts,
    ::testing::Values(
        AcceptCase{"strayTextBeforeTheRoot", "junk <plist><integer>8</integer></plist>", Value(8)},
        AcceptCase{"commentsAfterTheRoot", "<plist><integer>8</integer></plist><!-- end --><?pi x?>", Value(8)},
        AcceptCase{"commentStartingWithItsClosingBracket",
                   "<plist><!--> <integer>1</integer> --><string>a</string></plist>", Value("a")},
        AcceptCase{"commentOfOneDashInText", "<string>a<!---->b<!--->c--></string>", Value("ab")},
        AcceptCase{"byteOrderMark", "\xEF\xBB\xBF<plist><integer>3</integer></plist>", Value(3)},
        AcceptCase{"doctypeWithInternalSubset",
                   "<?xml version=\"1.0\"?>\n<!DOCTYPE plist [ <!ENTITY x \"a>b\"> ]>\n"
                   "<!-- before --><plist version='1.0'><true/></plist>\n<!-- after -->",
                   Value(true)},
        AcceptCase{"attributeWithMarkupCharacters", "<plist note=\"a > b / c\"><string>s</string></plist>",
                   Value("s")},
        AcceptCase{"processingInstructionInside",
                   "<plist><array><?pi data?><integer>1</integer></array></plist>", Value(ValueList{Value(1)})},
        AcceptCase{"unknownElementWithChildrenSkipped",
                   "<plist><array><extra><integer>9</integer><x/></extra><integer>2</integer></array></plist>",
                   Value(ValueList{Value(2)})},
        AcceptCase{"trailingElementsInsidePlistIgnored",
                   "<plist><integer>4</integer><integer>5</integer></plist>", Value(4)},
        AcceptCase{"textAroundChildrenIgnored",
                   "<plist><dict>noise<key>k</key>more<integer>1</integer>tail</dict></plist>",
                   Value(ValueMap{{"k", Value(1)}})},
        AcceptCase{"stringSplitByComment", "<plist><string>ab<!-- c -->de</string></plist>", Value("abde")},
        AcceptCase{"stringTextAndCdataJoined", "<plist><string>a<![CDATA[<b>]]>c</string></plist>",
                   Value("a<b>c")},
        AcceptCase{"stringNestedElementSkipped", "<plist><string>a<i>x</i>b</string></plist>", Value("ab")},
        AcceptCase{"stringLoneCarriageReturn", "<plist><string>a\rb</string></plist>", Value("a\nb")},
        AcceptCase{"stringUnknownEntityKept", "<plist><string>&nbsp; &#xZZ; & &#0;</string></plist>",
                   Value("&nbsp; &#xZZ; & &#0;")},
        AcceptCase{"stringFourByteReference", "<plist><string>&#x1F680;&#233;</string></plist>",
                   Value("\xF0\x9F\x9A\x80\xC3\xA9")},
        AcceptCase{"valueElementWithContent", "<plist><array><true></true><false>x</false></array></plist>",
                   Value(ValueList{Value(true), Value(false)})},
        AcceptCase{"endTagWithSpace", "<plist><integer>6</integer ></plist >", Value(6)},
        AcceptCase{"repeatedKeyOutOfOrderKeepsLast",
                   "<dict><key>b</key><integer>1</integer><key>a</key><integer>2</integer>"
                   "<key>b</key><integer>3</integer></dict>",
                   Value(ValueMap{{"a", Value(2)}, {"b", Value(3)}})}),
    [](const ::testing::TestParamInfo<AcceptCase>& info) { return std::string(info.param.label); });

// Several rows hold a complete, readable value and break only later, for instance with a second
// </plist> after the root. The parser therefore has to check the document to its end and may not
// return at the first value.
TEST(PlistReaderRefuses, BrokenMarkupAnywhereInTheDocument) {
    const char* broken[] = {
        "<plist><string>a<!-- never closed</string></plist>",
        "<plist><string><![CDATA[never closed</string></plist>",
        "<plist><?pi never closed</plist>",
        "<!DOCTYPE plist \"unclosed",
        "<plist><integer a=\"unclosed>1</integer></plist>",
        "<plist><integer a=1>1</integer></plist>",
        "<plist><integer>1</integer><extra><deeper></extra></plist>",  // after the value
        "<plist><array><unknown><x></unknown></array></plist>",        // inside a skipped element
        "<plist><dict><key>a</key></dict>",                            // plist never closed
        "<plist><string>text",                                         // value never closed
        "<plist>< string>x</string></plist>",
        "<plist><!ELEMENT x><true/></plist>",
        "<plist><integer>1</integer",
        "<plist><integer>1</integer></plist></plist>",                 // after the root
        "<plist><integer>1</integer></plist><x>",
        "<plist><1a/><true/></plist>",                                 // names start with a letter
        "<plist><a#b/><true/></plist>",
        "<plist><true #=\"1\"/></plist>",
        "<plist><? pi?><true/></plist>",
    };
    for (const char* text : broken) {
        // Starting from a non-null value makes the isNull check below meaningful: a refused parse
        // must clear what the caller passed in.
        Value out(1);
        std::string error;
        EXPECT_FALSE(plist::parse(text, out, &error)) << text;
        EXPECT_TRUE(out.isNull()) << text;
        // A message without a position would fail here; only the word "offset" is required, not a
        // particular number.
        EXPECT_NE(error.find("offset"), std::string::npos) << text << " -> " << error;
    }
}

// The skipped element holds 200000 nested levels. Skipping must not use a stack frame per level,
// and the levels must not count as excessive nesting, since the integer after them still has to be
// read.
TEST(PlistReaderRefuses, DeepNestingInsideSkippedElementsIsNotAStackRisk) {
    std::string deep = "<plist><array><unknown>";
    for (int i = 0; i < 200000; ++i) deep += "<x>";
    for (int i = 0; i < 200000; ++i) deep += "</x>";
    deep += "</unknown><integer>1</integer></array></plist>";
    Value out;
    // The error argument is optional, and this call leaves it out.
    ASSERT_TRUE(plist::parse(deep, out));
    EXPECT_EQ(out, Value(ValueList{Value(1)}));
}

}  // namespace
