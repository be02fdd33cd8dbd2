// The record runtime on its own: the tolerant readers and the field rules,
// through a small hand-written record shaped like the generated ones.
#include "api/RecordModel.h"

#include "JsonText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>

namespace {

namespace rec = ptc::record;

using apitest::json;
using apitest::libraryCompact;

// The smallest record with the generated shape: a value, its flag, and the decode and encode
// functions that the runtime calls when this type is a nested field or a list element.
struct Inner {
    int32_t n = -1;
    bool hasN = false;
    bool decode(const Json::Value& in) {
        // The refusal comes before any field is touched, so a wrong kind of value leaves the
        // record as it was.
        if (!in.isObject()) return false;
        return rec::read(in, "n", n, hasN);
    }
    // Writes n without asking hasN, so a default of -1 appears in the output like a real value.
    void encode(Json::Value& out) const { rec::write(out, "n", n); }
};

// Declaration order: i, l, d, s, inner, ints, texts, items, last.
struct Probe {
    // Each field has a flag beside it, because the default alone cannot tell a missing key from
    // one that really sent -1.
    int32_t i = -1;
    bool hasI = false;
    int64_t l = -1;
    bool hasL = false;
    double d = 0.0;
    bool hasD = false;
    std::string s;
    bool hasS = false;
    Inner inner;
    bool hasInner = false;
    std::vector<int32_t> ints;
    bool hasInts = false;
    std::vector<std::string> texts;
    bool hasTexts = false;
    std::vector<Inner> items;
    bool hasItems = false;
    // Decoded after all the others, so hasLast shows whether a decode reached the end or stopped
    // on the way.
    int32_t last = -1;
    bool hasLast = false;

    bool decode(const Json::Value& in) {
        if (!in.isObject()) return false;
        // The chain stops at the first field that refuses its value. Fields before it keep what
        // they read and those after it stay untouched, and an exception from a reader has the same
        // effect. Several tests rely on this order, so a new field belongs at the same place here
        // as in the declaration.
        return rec::read(in, "i", i, hasI) && rec::read(in, "l", l, hasL) &&
               rec::read(in, "d", d, hasD) && rec::read(in, "s", s, hasS) &&
               rec::read(in, "inner", inner, hasInner) && rec::read(in, "ints", ints, hasInts) &&
               rec::read(in, "texts", texts, hasTexts) && rec::read(in, "items", items, hasItems) &&
               rec::read(in, "last", last, hasLast);
    }
    void encode(Json::Value& out) const {
        // The flags are not consulted here. The order of these calls does not show in the printed
        // text, since a JSON object of this library sorts its keys.
        rec::write(out, "i", i);
        rec::write(out, "l", l);
        rec::write(out, "d", d);
        rec::write(out, "s", s);
        rec::write(out, "inner", inner);
        rec::write(out, "ints", ints);
        rec::write(out, "texts", texts);
        rec::write(out, "items", items);
        rec::write(out, "last", last);
    }
};

// The whole message is compared, with the key in front, so the tests also prove which field raised
// the error.
std::string int64Error(const std::string& key) { return key + " EXAMPLE_JSON_TO_INT64 LOGIC ERROR"; }
std::string doubleError(const std::string& key) { return key + " EXAMPLE_JSON_TO_DOUBLE LOGIC ERROR"; }

// ---------------------------------------------------------------- readers

struct IntCase {
    const char* json;  // the value, as JSON text
    std::optional<int64_t> expected;  // nullopt: the reader raises
};

class JsonToInt64 : public ::testing::TestWithParam<IntCase> {};

TEST_P(JsonToInt64, ReadsNumbersBoolsAndLeadingDecimalText) {
    const IntCase& c = GetParam();
    // The case is wrapped in an array and its element taken out. The element is copied into value
    // because the array is a temporary that ends with this statement; a reference to the element
    // would dangle.
    const Json::Value value = json(std::string("[") + c.json + "]")[0];
    if (c.expected) {
        EXPECT_EQ(*c.expected, ptc::jsonToInt64(value, "k")) << c.json;
    } else {
        // A try block is used instead of EXPECT_THROW because the message is checked too.
        // ADD_FAILURE is reached just when nothing was thrown.
        try {
            ptc::jsonToInt64(value, "the_key");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Json::LogicError& error) {
            EXPECT_EQ(int64Error("the_key"), error.what()) << c.json;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, JsonToInt64, ::testing::Values(
    IntCase{"7", 7}, IntCase{"-7", -7}, IntCase{"3.0", 3}, IntCase{"-0.0", 0},
    IntCase{"2147483647", 2147483647}, IntCase{"4294967297", 4294967297LL},
    IntCase{"9223372036854775807", std::numeric_limits<int64_t>::max()},
    IntCase{"-9223372036854775808", std::numeric_limits<int64_t>::min()},
    IntCase{"5000000000.0", 5000000000LL},
    IntCase{"true", 1}, IntCase{"false", 0},
    IntCase{"\"7\"", 7}, IntCase{"\"   7\"", 7}, IntCase{"\"\\t\\n\\r\\f\\u000b 7\"", 7},
    IntCase{"\"7abc\"", 7}, IntCase{"\"+12\"", 12}, IntCase{"\"-12x\"", -12},
    IntCase{"\"abc\"", 0}, IntCase{"\"\"", 0}, IntCase{"\"-\"", 0}, IntCase{"\"+-3\"", 0},
    IntCase{"\"0x1A\"", 0}, IntCase{"\"3.9\"", 3}, IntCase{"\"00042\"", 42},
    IntCase{"\"2147483647\"", 2147483647}, IntCase{"\"2147483648\"", 2147483647},
    IntCase{"\"4294967297\"", 2147483647}, IntCase{"\"99999999999999999999999\"", 2147483647},
    IntCase{"\"-2147483648\"", -2147483648LL}, IntCase{"\"-2147483649\"", -2147483648LL},
    IntCase{"\"-99999999999999999999999\"", -2147483648LL},
    IntCase{"\"1\\u00002\"", 1},
    IntCase{"3.5", std::nullopt}, IntCase{"-0.5", std::nullopt}, IntCase{"null", std::nullopt},
    IntCase{"[]", std::nullopt}, IntCase{"{}", std::nullopt}, IntCase{"[1]", std::nullopt},
    IntCase{"9223372036854775808", std::nullopt}, IntCase{"18446744073709551615", std::nullopt},
    IntCase{"1e19", std::nullopt}, IntCase{"-1e19", std::nullopt}));

struct DoubleCase {
    const char* json;
    std::optional<double> expected;
};

class JsonToDouble : public ::testing::TestWithParam<DoubleCase> {};

// Unlike the integer reader, this one refuses true and false. It raises for anything that is
// neither a number nor text.
TEST_P(JsonToDouble, ReadsAnyNumberAndLeadingFloatText) {
    const DoubleCase& c = GetParam();
    const Json::Value value = json(std::string("[") + c.json + "]")[0];
    if (c.expected) {
        EXPECT_DOUBLE_EQ(*c.expected, ptc::jsonToDouble(value, "k")) << c.json;
    } else {
        try {
            ptc::jsonToDouble(value, "rate");
            ADD_FAILURE() << "no error for " << c.json;
        } catch (const Json::LogicError& error) {
            EXPECT_EQ(doubleError("rate"), error.what()) << c.json;
        }
    }
}

// Text follows the rules of C's strtod, so "0x10" is read as hexadecimal 16 where the integer
// reader gives 0, and "3,5" stops at the comma with 3. The largest unsigned 64-bit number, an
// error for the integer reader, is accepted here.
INSTANTIATE_TEST_SUITE_P(Cases, JsonToDouble, ::testing::Values(
    DoubleCase{"7", 7.0}, DoubleCase{"-2.25", -2.25}, DoubleCase{"1e3", 1000.0},
    DoubleCase{"18446744073709551615", 18446744073709551615.0},
    DoubleCase{"\"2.5\"", 2.5}, DoubleCase{"\"  -1.5e2xyz\"", -150.0}, DoubleCase{"\"abc\"", 0.0},
    DoubleCase{"\"\"", 0.0}, DoubleCase{"\"0x10\"", 16.0}, DoubleCase{"\"3,5\"", 3.0},
    DoubleCase{"true", std::nullopt}, DoubleCase{"false", std::nullopt},
    DoubleCase{"null", std::nullopt}, DoubleCase{"[]", std::nullopt}, DoubleCase{"{}", std::nullopt}));

TEST(JsonToDouble, ReadsTextTheCWayUnderADecimalCommaLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied at once, because a later setlocale call may overwrite the buffer behind
    // the returned pointer.
    const std::string saved = previous ? previous : "C";
    const char* candidates[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    bool switched = false;
    for (const char* name : candidates) {
        // setlocale returns null for a locale that is not installed, so the first one the machine
        // has is used.
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    // Under a decimal-comma locale a plain strtod would stop at the point and give 2. EXPECT
    // instead of ASSERT lets the test go on after a failure and restore the locale.
    EXPECT_DOUBLE_EQ(2.5, ptc::jsonToDouble(Json::Value("2.5"), "k"));
    // The locale belongs to the whole process, so it is put back before GTEST_SKIP can leave the
    // function. On a machine without such a locale the check above has still run, under the old
    // one.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!switched) GTEST_SKIP() << "no decimal-comma locale on this machine";
}

TEST(JsonToString, KeepsTextAndPrintsEverythingElseCompactWithoutLineFeed) {
    EXPECT_EQ("a b", ptc::jsonToString(Json::Value("a b")));
    EXPECT_EQ("", ptc::jsonToString(Json::Value("")));
    EXPECT_EQ("12", ptc::jsonToString(json("[12]")[0]));
    EXPECT_EQ("-3", ptc::jsonToString(json("[-3]")[0]));
    EXPECT_EQ("true", ptc::jsonToString(Json::Value(true)));
    EXPECT_EQ("false", ptc::jsonToString(Json::Value(false)));
    EXPECT_EQ("null", ptc::jsonToString(Json::Value()));
    EXPECT_EQ("[1,\"x\"]", ptc::jsonToString(json("[1, \"x\"]")));
    // The keys come out sorted, "a" before "b", whatever their order in the source text.
    EXPECT_EQ("{\"a\":2,\"b\":{\"c\":[]}}", ptc::jsonToString(json("{\"b\": {\"c\": []}, \"a\": 2}")));
    // Real numbers come out in the library's own digits.
    for (const char* text : {"[2.5]", "[0.1]", "[1e300]", "[-0.000001]"}) {
        const Json::Value value = json(text)[0];
        std::string expected = libraryCompact(value);
        // The library's writer ends its text with a line feed, which jsonToString leaves out.
        expected.pop_back();
        EXPECT_EQ(expected, ptc::jsonToString(value)) << text;
    }
}

// ------------------------------------------------------------ field rules

TEST(RecordDecode, RefusesValuesThatAreNotObjectsAndLeavesTheRecord) {
    for (const char* text : {"[]", "[1]", "\"x\"", "12", "null", "true"}) {
        Probe probe;
        // A value other than the default shows that a refused decode does not reset the record
        // either.
        probe.i = 5;
        EXPECT_FALSE(probe.decode(json(text))) << text;
        EXPECT_EQ(5, probe.i);
        EXPECT_FALSE(probe.hasI);
    }
}

TEST(RecordDecode, SkipsMissingAndNullKeysAndUnknownOnes) {
    Probe probe;
    // Three kinds of key are passed over without an error: those set to null, those absent such as
    // "l", and those the record does not know such as "zzz".
    EXPECT_TRUE(probe.decode(json(R"({"i":null,"s":null,"inner":null,"ints":null,"items":null,"zzz":[1]})")));
    EXPECT_FALSE(probe.hasI);
    EXPECT_EQ(-1, probe.i);
    EXPECT_FALSE(probe.hasS);
    EXPECT_FALSE(probe.hasInner);
    EXPECT_FALSE(probe.hasInts);
    EXPECT_FALSE(probe.hasItems);
    EXPECT_FALSE(probe.hasL);
}

TEST(RecordDecode, NullLeavesAnEarlierValueInPlace) {
    Probe probe;
    ASSERT_TRUE(probe.decode(json(R"({"i":4})")));
    // Decoding a second time does not clear the record first. A null counts as a missing key, so
    // both the 4 and its flag survive.
    ASSERT_TRUE(probe.decode(json(R"({"i":null})")));
    EXPECT_TRUE(probe.hasI);
    EXPECT_EQ(4, probe.i);
}

TEST(RecordDecode, ScalarsKeepTheirWidth) {
    Probe probe;
    // 4294967297 is 2^32 + 1. As a number it is read in 64 bits and then cut to the low 32 for the
    // narrow field, which leaves 1.
    ASSERT_TRUE(probe.decode(json(R"({"i":4294967297,"l":4294967297,"d":"2.5","s":12})")));
    EXPECT_EQ(1, probe.i);
    EXPECT_EQ(4294967297LL, probe.l);
    EXPECT_DOUBLE_EQ(2.5, probe.d);
    EXPECT_EQ("12", probe.s);
    EXPECT_TRUE(probe.hasI && probe.hasL && probe.hasD && probe.hasS);

    Probe text;
    // The same digits as text are clamped by the reader before any narrowing, so both fields get
    // 2147483647, even the 64-bit one. An object given to a text field is stored as its compact
    // JSON.
    ASSERT_TRUE(text.decode(json(R"({"i":"4294967297","l":"4294967297","s":{"x":[1,2]}})")));
    EXPECT_EQ(2147483647, text.i);
    EXPECT_EQ(2147483647, text.l);
    EXPECT_EQ(R"({"x":[1,2]})", text.s);

    Probe negative;
    // -4294967295 is -2^32 + 1, whose low 32 bits are again 1, so the sign is lost in the narrow
    // field.
    ASSERT_TRUE(negative.decode(json(R"({"i":-4294967295,"l":-1})")));
    EXPECT_EQ(1, negative.i);
    EXPECT_EQ(-1, negative.l);
}

TEST(RecordDecode, AReaderErrorLeavesTheFlagAndEarlierFieldsAlone) {
    Probe probe;
    try {
        // The fraction in "l" raises after "i" has been stored. "last" is never reached although
        // its value is fine, so a record must be taken as partly filled after an exception.
        probe.decode(json(R"({"i":3,"l":3.5,"last":9})"));
        ADD_FAILURE() << "no error";
    } catch (const Json::LogicError& error) {
        EXPECT_EQ(int64Error("l"), error.what());
    }
    EXPECT_TRUE(probe.hasI);
    EXPECT_EQ(3, probe.i);
    EXPECT_FALSE(probe.hasL);
    EXPECT_EQ(-1, probe.l);
    EXPECT_FALSE(probe.hasLast);

    Probe dbl;
    EXPECT_THROW(dbl.decode(json(R"({"d":true})")), Json::LogicError);
    EXPECT_FALSE(dbl.hasD);
    Probe arr;
    EXPECT_THROW(arr.decode(json(R"({"i":[]})")), Json::LogicError);
    Probe obj;
    EXPECT_THROW(obj.decode(json(R"({"i":{}})")), Json::LogicError);
}

TEST(RecordDecode, NestedRecordsDecodeFreshAndFailTheWholeRecord) {
    Probe probe;
    probe.inner.n = 8;
    // An empty object counts as present and sets the flag, yet brings no n. The result of -1 shows
    // that the old 8 was not carried over.
    ASSERT_TRUE(probe.decode(json(R"({"inner":{}})")));
    EXPECT_TRUE(probe.hasInner);
    EXPECT_EQ(-1, probe.inner.n);  // a fresh record, not the old one updated

    for (const char* inner : {"\"x\"", "5", "[]", "true"}) {
        Probe bad;
        // A nested value of the wrong kind makes the outer decode return false instead of raising.
        // "i" was read before it and stays, "last" comes after it and is skipped.
        EXPECT_FALSE(bad.decode(json(std::string(R"({"i":1,"inner":)") + inner + R"(,"last":2})"))) << inner;
        EXPECT_TRUE(bad.hasI);
        EXPECT_FALSE(bad.hasInner);
        EXPECT_FALSE(bad.hasLast);
    }

    // An error inside the nested record reaches the caller.
    Probe raising;
    EXPECT_THROW(raising.decode(json(R"({"inner":{"n":1.5}})")), Json::LogicError);
    EXPECT_FALSE(raising.hasInner);
}

struct ListShapeCase {
    const char* value;
    bool decodes;
};

class RecordListShapes : public ::testing::TestWithParam<ListShapeCase> {};

TEST_P(RecordListShapes, ObjectsAreSkippedOtherNonArraysRefused) {
    const ListShapeCase& c = GetParam();
    // The rule must be the same for lists of numbers, of texts and of records, so every shape is
    // tried on all three.
    for (const char* key : {"ints", "texts", "items"}) {
        Probe probe;
        const std::string text = std::string(R"({"i":1,")") + key + "\":" + c.value + R"(,"last":2})";
        EXPECT_EQ(c.decodes, probe.decode(json(text))) << text;
        EXPECT_TRUE(probe.hasI);
        // "last" stands behind the lists, so it is read exactly when the list's value did not stop
        // the decode.
        EXPECT_EQ(c.decodes, probe.hasLast) << text;
        // The flag stays false even for the shapes that are accepted: an object is skipped, and an
        // empty array adds no element. A list's flag therefore cannot tell an empty list from a
        // missing one.
        EXPECT_FALSE(probe.hasInts || probe.hasTexts || probe.hasItems) << text;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordListShapes, ::testing::Values(
    ListShapeCase{"{}", true}, ListShapeCase{"{\"a\":1}", true}, ListShapeCase{"[]", true},
    ListShapeCase{"\"x\"", false}, ListShapeCase{"\"\"", false}, ListShapeCase{"5", false},
    ListShapeCase{"0.5", false}, ListShapeCase{"true", false}, ListShapeCase{"false", false}));

TEST(RecordDecode, ListElementsUseTheirKindsReader) {
    Probe probe;
    // Elements go through the same readers as single fields, so 4294967297 becomes 1 again. A null
    // inside a list of texts is kept as the word "null", whereas a null in place of a field is
    // skipped.
    ASSERT_TRUE(probe.decode(json(R"({"ints":[1,"2",true,4294967297],"texts":["a",3,null,false,[1]],"items":[{"n":"5"},{}]})")));
    EXPECT_EQ((std::vector<int32_t>{1, 2, 1, 1}), probe.ints);
    EXPECT_EQ((std::vector<std::string>{"a", "3", "null", "false", "[1]"}), probe.texts);
    ASSERT_EQ(2u, probe.items.size());
    EXPECT_EQ(5, probe.items[0].n);
    EXPECT_FALSE(probe.items[1].hasN);
    EXPECT_TRUE(probe.hasInts && probe.hasTexts && probe.hasItems);
}

TEST(RecordDecode, ListsAppendToWhatTheyHold) {
    Probe probe;
    ASSERT_TRUE(probe.decode(json(R"({"ints":[1],"items":[{"n":1}]})")));
    // A second decode adds to the lists while scalars are replaced. Whoever reuses a record must
    // reset it first, as rec::parse does.
    ASSERT_TRUE(probe.decode(json(R"({"ints":[2],"items":[{"n":2}]})")));
    EXPECT_EQ((std::vector<int32_t>{1, 2}), probe.ints);
    EXPECT_EQ(2u, probe.items.size());
}

TEST(RecordDecode, BadListElementsFailOrRaise) {
    Probe nullInt;
    try {
        // A null element is an error for a list of numbers, and the message names the list's key
        // because the element has none of its own.
        nullInt.decode(json(R"({"ints":[1,null]})"));
        ADD_FAILURE() << "no error";
    } catch (const Json::LogicError& error) {
        EXPECT_EQ(int64Error("ints"), error.what());
    }
    EXPECT_EQ((std::vector<int32_t>{1}), nullInt.ints);

    Probe fraction;
    EXPECT_THROW(fraction.decode(json(R"({"ints":[2.5]})")), Json::LogicError);
    // The flag is set once an element has been stored, and here the very first one raised.
    EXPECT_FALSE(fraction.hasInts);

    for (const char* element : {"null", "3", "\"x\"", "[]"}) {
        Probe probe;
        // The bad element sits between two good ones. Decoding stops there, so the list holds one
        // record, its flag is already set, and neither the third element nor "last" is read.
        EXPECT_FALSE(probe.decode(json(std::string(R"({"items":[{"n":1},)") + element + R"(,{"n":3}],"last":1})"))) << element;
        ASSERT_EQ(1u, probe.items.size()) << element;  // the element before the failure stays
        EXPECT_TRUE(probe.hasItems);
        EXPECT_FALSE(probe.hasLast);
    }

    Probe nested;
    // With the bad element in first place nothing is stored, so the flag stays false as well.
    EXPECT_FALSE(nested.decode(json(R"({"items":[[]]})")));
    EXPECT_FALSE(nested.hasItems);
}

// ----------------------------------------------------------------- encode

TEST(RecordEncode, WritesEveryScalarWhateverItsFlagAndNoEmptyList) {
    Probe probe;
    Json::Value out;
    probe.encode(out);
    // The expected text says 0.0 because the library's comparison also looks at the kind of the
    // values, and a whole 0 would not equal the real number.
    EXPECT_EQ(json(R"({"d":0.0,"i":-1,"inner":{"n":-1},"l":-1,"last":-1,"s":""})"), out);
    EXPECT_TRUE(out["l"].isInt64());
    // isMember is used because indexing a non-const value with a missing key would create that
    // member.
    EXPECT_FALSE(out.isMember("ints"));
    EXPECT_FALSE(out.isMember("texts"));
    EXPECT_FALSE(out.isMember("items"));
}

TEST(RecordEncode, ReplacesScalarsAppendsListsAndKeepsOtherMembers) {
    Probe probe;
    probe.i = 3;
    probe.l = 5000000000LL;
    probe.ints = {1, 2};
    probe.texts = {"a"};
    probe.items.resize(1);
    probe.items[0].n = 7;
    // Starts from a filled object to show three effects at once: the text under "i" gives way to a
    // number, "other" is left alone, and [0] grows to [0,1,2]. Encoding twice into one value would
    // therefore double its lists.
    Json::Value out = json(R"({"i":"old","other":true,"ints":[0]})");
    probe.encode(out);
    EXPECT_EQ(3, out["i"].asInt());
    EXPECT_EQ(5000000000LL, out["l"].asInt64());
    EXPECT_TRUE(out["other"].asBool());
    EXPECT_EQ(json("[0,1,2]"), out["ints"]);
    EXPECT_EQ(json(R"(["a"])"), out["texts"]);
    EXPECT_EQ(json(R"([{"n":7}])"), out["items"]);
}

TEST(RecordText, PrintIsTheLibrarysCompactFormWithALineFeed) {
    Probe probe;
    // A quote, a line feed and multi-byte text are the characters whose escaping could differ from
    // the library's.
    probe.s = "x\"y\n\xe4\xb8\xad";
    probe.d = 0.1;
    probe.ints = {5};
    Json::Value expected;
    probe.encode(expected);
    EXPECT_EQ(libraryCompact(expected), rec::print(probe));
    EXPECT_EQ('\n', rec::print(probe).back());
    EXPECT_EQ(0u, rec::print(probe).find("{\"d\":"));  // keys in byte order, not declaration order
}

TEST(RecordText, ParseResetsFirstAndRoundTripsValues) {
    Probe probe;
    probe.i = 9;
    probe.hasI = true;
    probe.ints = {1};
    // The reset happens even when the text is not JSON, so a failed parse leaves defaults behind,
    // unlike decode, which keeps the old values.
    EXPECT_FALSE(rec::parse(probe, "not json"));
    EXPECT_EQ(-1, probe.i);
    EXPECT_FALSE(probe.hasI);
    EXPECT_TRUE(probe.ints.empty());

    probe.i = 9;
    EXPECT_FALSE(rec::parse(probe, "[1,2]"));
    EXPECT_EQ(-1, probe.i);
    EXPECT_FALSE(rec::parse(probe, ""));

    Probe source;
    source.i = -5;
    source.l = -5000000000LL;
    // One third has no short decimal form, so the exact comparison below holds only if enough
    // digits are printed to get the same double back.
    source.d = 1.0 / 3.0;
    source.s = "a&b=c \xe4\xb8\xad";
    source.inner.n = 4;
    source.ints = {3, -1};
    source.texts = {"", "q"};
    source.items.resize(2);
    source.items[1].n = 6;
    Probe copy;
    copy.ints = {100};  // parse drops what the record held
    ASSERT_TRUE(rec::parse(copy, rec::print(source)));
    EXPECT_EQ(source.i, copy.i);
    EXPECT_EQ(source.l, copy.l);
    EXPECT_EQ(source.d, copy.d);
    EXPECT_EQ(source.s, copy.s);
    EXPECT_EQ(4, copy.inner.n);
    EXPECT_EQ(source.ints, copy.ints);
    EXPECT_EQ(source.texts, copy.texts);
    ASSERT_EQ(2u, copy.items.size());
    EXPECT_EQ(6, copy.items[1].n);
    // The source set none of its flags, but encode wrote every scalar and the nested record, so
    // the copy finds all those keys present. Flags do not survive a round trip as they were.
    EXPECT_TRUE(copy.hasI && copy.hasL && copy.hasD && copy.hasS && copy.hasInner && copy.hasLast);

    // The library's default reader takes comments.
    Probe commented;
    EXPECT_TRUE(rec::parse(commented, "// note\n{\"i\": 2 /* two */}"));
    EXPECT_EQ(2, commented.i);
}

TEST(RecordText, ParseListKeepsTheElementsThatDecode) {
    // Text that is not JSON, or whose root is not an array, gives an empty list without an error,
    // so the caller cannot tell it from a real empty array.
    EXPECT_TRUE(rec::parseList<Inner>("{}").empty());
    EXPECT_TRUE(rec::parseList<Inner>("not json").empty());
    EXPECT_TRUE(rec::parseList<Inner>("\"[]\"").empty());
    // Of six elements, 2, null and [] are dropped and three records remain, the last from the
    // empty object. This differs from a list inside a record, where the first bad element ends the
    // decode.
    const std::vector<Inner> list = rec::parseList<Inner>(R"([{"n":1}, 2, {"n":3}, null, [], {}])");
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(1, list[0].n);
    EXPECT_EQ(3, list[1].n);
    EXPECT_FALSE(list[2].hasN);
    // An element of the right kind with an unreadable field is not dropped: the reader's exception
    // reaches the caller and the whole list is lost.
    EXPECT_THROW(rec::parseList<Inner>(R"([{"n":1.5}])"), Json::LogicError);
}

}  // namespace
