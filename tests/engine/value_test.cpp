/*
 * Checks a variant value that holds null, a number, a bool, text, a list or a map. A table of
 * cases runs each value through the scalar reads and pins the conversion rules, and the separate
 * tests cover containers, copies, moves and equality. Constness matters throughout: reading
 * through a const value leaves it as it is, while mutable access can turn the value into a
 * container or insert a key.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "engine/base/Value.h"

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

namespace {

struct ConversionCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* label;
    Value value;
    // Integers out of range are clamped, not wrapped: 5000000000 reads as INT_MAX and its negative
    // as INT_MIN. Fractions are cut toward zero, so -3.9 gives -3.
    int asInt;
    long long asInt64;
    double asDouble;
    // Not the same as asInt being nonzero: 0.25 and the text "0.5" are true although both read as
    // integer 0, and the text "true" is true although it has no numeric value.
    bool asBool;
    const char* asString;
};

class ValueConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(ValueConversion, ReadsByTheVariantRules) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(c.value.asInt(), c.asInt);
    EXPECT_EQ(c.value.asInt64(), c.asInt64);
    EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
    EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
    EXPECT_EQ(c.value.asBool(), c.asBool);
    EXPECT_EQ(c.value.asString(), c.asString);
}

// Text is read as a decimal number from its start and the rest is ignored: "12px" gives 12, and
// "0x10" stops at the x and gives 0. Text with no leading number, "nan" included, gives 0. Lists
// and maps read as zero, false and empty text. The float 0.1f is widened to double first, which is
// why its text shows 0.10000000149011612.
INSTANTIATE_TEST_SUITE_P(
    Table, ValueConversion,
    ::testing::Values(
        ConversionCase{"null", Value(), 0, 0, 0.0, false, ""},
        ConversionCase{"int", Value(12), 12, 12, 12.0, true, "12"},
        ConversionCase{"intZero", Value(0), 0, 0, 0.0, false, "0"},
        ConversionCase{"intNegative", Value(-7), -7, -7, -7.0, true, "-7"},
        ConversionCase{"int64", Value(5000000000LL), INT_MAX, 5000000000LL, 5e9, true, "5000000000"},
        ConversionCase{"int64Negative", Value(-5000000000LL), INT_MIN, -5000000000LL, -5e9, true, "-5000000000"},
        ConversionCase{"unsigned", Value(7u), 7, 7, 7.0, true, "7"},
        ConversionCase{"real", Value(3.5), 3, 3, 3.5, true, "3.5"},
        ConversionCase{"realNegativeTruncatesTowardZero", Value(-3.9), -3, -3, -3.9, true, "-3.9"},
        ConversionCase{"realWhole", Value(3.0), 3, 3, 3.0, true, "3"},
        ConversionCase{"realSmallFraction", Value(0.25), 0, 0, 0.25, true, "0.25"},
        ConversionCase{"realZero", Value(0.0), 0, 0, 0.0, false, "0"},
        ConversionCase{"realHuge", Value(1e300), INT_MAX, LLONG_MAX, 1e300, true, "1e+300"},
        ConversionCase{"floatTenth", Value(0.1f), 0, 0, static_cast<double>(0.1f), true, "0.10000000149011612"},
        ConversionCase{"boolTrue", Value(true), 1, 1, 1.0, true, "true"},
        ConversionCase{"boolFalse", Value(false), 0, 0, 0.0, false, "false"},
        ConversionCase{"textInt", Value("12"), 12, 12, 12.0, true, "12"},
        ConversionCase{"textReal", Value("3.5"), 3, 3, 3.5, true, "3.5"},
        ConversionCase{"textNegativeReal", Value("-2.75"), -2, -2, -2.75, true, "-2.75"},
        ConversionCase{"textPlusSign", Value("+4"), 4, 4, 4.0, true, "+4"},
        ConversionCase{"textLeadingSpace", Value("  8"), 8, 8, 8.0, true, "  8"},
        ConversionCase{"textExponent", Value("1e3"), 1000, 1000, 1000.0, true, "1e3"},
        ConversionCase{"textLeadingDot", Value(".5"), 0, 0, 0.5, true, ".5"},
        ConversionCase{"textNumberPrefix", Value("12px"), 12, 12, 12.0, true, "12px"},
        ConversionCase{"textZero", Value("0"), 0, 0, 0.0, false, "0"},
        ConversionCase{"textZeroReal", Value("0.0"), 0, 0, 0.0, false, "0.0"},
        ConversionCase{"textFractionOnlyIsTrue", Value("0.5"), 0, 0, 0.5, true, "0.5"},
        ConversionCase{"textBigInteger", Value("9000000000"), INT_MAX, 9000000000LL, 9e9, true, "9000000000"},
        ConversionCase{"textGarbage", Value("abc"), 0, 0, 0.0, false, "abc"},
        ConversionCase{"textEmpty", Value(""), 0, 0, 0.0, false, ""},
        ConversionCase{"textSignOnly", Value("-"), 0, 0, 0.0, false, "-"},
        ConversionCase{"textDotOnly", Value("."), 0, 0, 0.0, false, "."},
        ConversionCase{"textHexIsNotDecimal", Value("0x10"), 0, 0, 0.0, false, "0x10"},
        ConversionCase{"textNanIsGarbage", Value("nan"), 0, 0, 0.0, false, "nan"},
        ConversionCase{"textTrue", Value("true"), 0, 0, 0.0, true, "true"},
        ConversionCase{"textFalse", Value("false"), 0, 0, 0.0, false, "false"},
        ConversionCase{"list", Value(ValueList{Value(1)}), 0, 0, 0.0, false, ""},
        ConversionCase{"map", Value(ValueMap{{"a", Value(1)}}), 0, 0, 0.0, false, ""}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) { return std::string(info.param.label); });

TEST(ValueConversionText, RealTextReadsBackExactly) {
    for (double d : {0.1, 1.0 / 3.0, 123456.789, -2.5e-8, 6.02214076e23}) {
        Value text(Value(d).asString());
        // Exact equality on purpose: 1.0 / 3.0 has no finite decimal form, so the text must carry
        // enough digits to lead back to the same double.
        EXPECT_EQ(text.asDouble(), d) << text.asString();
    }
}

// Converting a NaN to an integer type is undefined in C++, so it has to be caught before the cast;
// range clamping alone would miss it, since comparisons with NaN are false.
TEST(ValueConversionText, NotANumberReadsAsZeroInteger) {
    Value nan(std::nan(""));
    EXPECT_EQ(nan.asInt(), 0);
    EXPECT_EQ(nan.asInt64(), 0);
}

TEST(ValueTypes, ReportTheirKind) {
    EXPECT_TRUE(Value().isNull());
    EXPECT_EQ(Value(1).getType(), Value::Type::Int);
    // Both integer widths share one kind, as do float and double.
    EXPECT_EQ(Value(1LL).getType(), Value::Type::Int);
    EXPECT_EQ(Value(1.5f).getType(), Value::Type::Float);
    EXPECT_EQ(Value(true).getType(), Value::Type::Bool);
    EXPECT_EQ(Value("x").getType(), Value::Type::String);
    // The cast selects the C string constructor; a null pointer there becomes empty text.
    EXPECT_EQ(Value(static_cast<const char*>(nullptr)).asString(), "");
    EXPECT_TRUE(Value(ValueList{}).isList());
    EXPECT_TRUE(Value(ValueMap{}).isMap());
    EXPECT_TRUE(Value(2).isNumber());
    EXPECT_TRUE(Value(2.5).isNumber());
    // Asks about the stored kind, not whether a conversion would succeed: "2" converts to 2 but
    // remains text.
    EXPECT_FALSE(Value("2").isNumber());
}

TEST(ValueContainers, WrongTypesReadAsEmptyContainers) {
    // The const reference selects the read-only asList, which gives an empty list and leaves the
    // value unchanged. The mutable one would convert it, as the next test shows.
    for (const Value& v : {Value(), Value(3), Value("text"), Value(true), Value(ValueMap{{"a", Value(1)}})}) {
        EXPECT_TRUE(v.asList().empty());
    }
    for (const Value& v : {Value(), Value(3), Value("text"), Value(ValueList{Value(1)})}) {
        EXPECT_TRUE(v.asMap().empty());
    }
}

TEST(ValueContainers, MutableAccessTurnsValueIntoContainer) {
    Value v(42);
    // The mutable call replaces 42 with an empty list before the push. asMap further down discards
    // that list in the same way.
    v.asList().push_back(Value(1));
    ASSERT_TRUE(v.isList());
    EXPECT_EQ(v.asList().size(), 1u);

    v.asMap()["k"] = Value("x");
    ASSERT_TRUE(v.isMap());
    EXPECT_EQ(v.get("k").asString(), "x");
}

TEST(ValueMapAccess, IndexingInsertsNullThatReadsAsZero) {
    Value params(ValueMap{{"id", Value(5)}});
    // Even a plain read through the index operator adds the key with a null value, so use get
    // where the map must not grow.
    EXPECT_EQ(params["difficulty"].asInt(), 0);
    EXPECT_TRUE(params.asMap().count("difficulty"));
    EXPECT_TRUE(params.get("difficulty").isNull());
    EXPECT_EQ(params["id"].asInt(), 5);

    Value scalar(7);
    scalar["a"] = Value(1);  // indexing a non-map makes it a map
    EXPECT_TRUE(scalar.isMap());
    EXPECT_EQ(scalar.get("a").asInt(), 1);
}

TEST(ValueMapAccess, GetNeverInserts) {
    const Value params(ValueMap{{"id", Value(5)}});
    EXPECT_TRUE(params.get("missing").isNull());
    EXPECT_EQ(params.get("missing").asInt(), 0);
    EXPECT_EQ(params.asMap().size(), 1u);
    EXPECT_TRUE(Value(3).get("x").isNull());
    // A miss returns a reference to one shared null, so the result does not depend on the
    // temporary value that was asked.
    EXPECT_EQ(&Value(3).get("x"), &Value::null());
}

TEST(ValueCopies, AreDeep) {
    Value original(ValueMap{{"list", Value(ValueList{Value(1), Value(2)})},
                            {"inner", Value(ValueMap{{"n", Value(3)}})}});
    Value copy = original;
    // Changes go two levels down, into a list and an inner map, because a copy that shared its
    // children would pass a check on the top level alone.
    copy["list"].asList().push_back(Value(9));
    copy["inner"]["n"] = Value(30);

    EXPECT_EQ(original.get("list").asList().size(), 2u);
    EXPECT_EQ(original.get("inner").get("n").asInt(), 3);
    EXPECT_EQ(copy.get("list").asList().size(), 3u);
    EXPECT_EQ(copy.get("inner").get("n").asInt(), 30);

    Value assigned(5);
    assigned = original;
    EXPECT_EQ(assigned, original);
    assigned["inner"]["n"] = Value(4);
    EXPECT_EQ(original.get("inner").get("n").asInt(), 3);
}

TEST(ValueCopies, AssigningOwnChildIsSafe) {
    Value tree(ValueMap{{"child", Value(ValueMap{{"leaf", Value("x")}})}});
    // The right side refers into the value being replaced, so the child must be copied out before
    // the old map is released. The move below has the same overlap.
    tree = tree.get("child");
    EXPECT_EQ(tree.get("leaf").asString(), "x");

    Value moved(ValueMap{{"child", Value(ValueList{Value(1), Value(2)})}});
    moved = std::move(moved["child"]);
    ASSERT_TRUE(moved.isList());
    EXPECT_EQ(moved.asList().size(), 2u);
}

TEST(ValueCopies, MoveLeavesSourceNull) {
    Value source(ValueMap{{"a", Value(1)}});
    Value target(std::move(source));
    // The standard leaves a moved-from object's content open in general; this type promises null,
    // for construction and for assignment alike.
    EXPECT_TRUE(source.isNull());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(target.get("a").asInt(), 1);

    Value text("hello");
    Value other;
    other = std::move(text);
    EXPECT_TRUE(text.isNull());  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(other.asString(), "hello");
}

// Integers and reals compare by numeric value, so 3 equals 3.0. No other kinds mix: 3 differs from
// "3", 1 from true, null from 0, and an empty list from an empty map. Containers compare their
// contents.
TEST(ValueEquality, ComparesContentAndKind) {
    EXPECT_EQ(Value(), Value());
    EXPECT_EQ(Value(3), Value(3));
    EXPECT_NE(Value(3), Value(4));
    EXPECT_EQ(Value(3), Value(3.0));
    EXPECT_NE(Value(3), Value(3.5));
    EXPECT_NE(Value(3), Value("3"));
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(), Value(0));
    EXPECT_EQ(Value("a"), Value(std::string("a")));
    EXPECT_EQ(Value(ValueList{Value(1), Value("x")}), Value(ValueList{Value(1), Value("x")}));
    EXPECT_NE(Value(ValueList{Value(1)}), Value(ValueList{Value(1), Value(2)}));
    EXPECT_EQ(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"a", Value(1)}}));
    EXPECT_NE(Value(ValueMap{{"a", Value(1)}}), Value(ValueMap{{"b", Value(1)}}));
    EXPECT_NE(Value(ValueList{}), Value(ValueMap{}));
}

}  // namespace
