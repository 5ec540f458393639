/*
 * Checks that structs registered with TOYSTORE_JSON_RECORD turn into JSON text and back without
 * loss. The tests send a Row, Slot or Wrapper through ToJson and ParseJson, or through WriteJson
 * and ReadJson for files, and compare the result by the defaulted operator==. Hand-written
 * documents show that an unusable field falls back to its default in silence, while an unusable
 * document gives nullopt and a logged error; LogCapture observes both. The last test pins the
 * nesting limit that guards the parser.
 */
#include "platform/JsonRecord.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Files.h"
#include "platform/Log.h"

namespace fs = std::filesystem;

namespace toytest {

enum class Fixture { Shelf = 0, Fridge = 1, Basket = 2 };
enum Layout { Grid2x2, Grid3x3 };

struct Slot {
    int index = -1;
    float x = 0.5f;
    bool filled = false;
    bool operator==(const Slot&) const = default;
};
TOYSTORE_JSON_RECORD(Slot, index, x, filled)

struct Row {
    // Declared deliberately out of alphabetical order.
    std::string name = "row";
    // The defaults are mostly non-zero, so a field that was zeroed instead of left alone shows up
    // in a comparison.
    int count = 3;
    float price = 1.5f;
    bool open = true;
    Fixture fixture = Fixture::Fridge;
    Layout layout = Grid3x3;
    std::vector<Slot> slots;
    Slot first;
    // Not empty by default, so reading [] has to clear it. Sample() relies on this to tell an
    // empty array from an absent one.
    std::vector<int> counts{1, 2};
    double total = 0.25;
    bool operator==(const Row&) const = default;
};
// Members reach the JSON only through this list, so a new field has to be added here as well as in
// the struct.
TOYSTORE_JSON_RECORD(Row, name, count, price, open, fixture, layout, slots, first, counts, total)

struct Wrapper {
    std::vector<Row> rows;
    bool operator==(const Wrapper&) const = default;
};
TOYSTORE_JSON_RECORD(Wrapper, rows)

}  // namespace toytest

using namespace platform;
using toytest::Fixture;
using toytest::Row;
using toytest::Slot;
using toytest::Wrapper;

namespace {

// Differs from a default Row in each field, so a field lost on the way comes back as its default
// and breaks the equality check.
Row Sample() {
    Row r;
    r.name = "Teddy \"Bear\" \xc3\xa4";
    r.count = -12;
    r.price = 0.1f;
    r.open = false;
    r.fixture = Fixture::Basket;
    r.layout = toytest::Grid2x2;
    r.slots = {{0, 1.25f, true}, {3, -2.0f, false}};
    r.first = {7, 3.14159f, true};
    r.counts = {};
    r.total = 1e100;
    return r;
}

TEST(JsonRecordTest, FieldsAreWrittenInDeclaredOrderWithEnumsAsNumbers) {
    const std::string json = ToJson(Row{});
    EXPECT_EQ(json, R"({"name":"row","count":3,"price":1.5,"open":true,"fixture":1,"layout":1,"slots":[],)"
                    R"("first":{"index":-1,"x":0.5,"filled":false},"counts":[1,2],"total":0.25})");
    std::vector<std::string> keys;
    // Needs a parser that keeps document order; one that sorts its keys would hide a wrong order
    // in the text.
    const OrderedJson pretty = OrderedJson::parse(ToJson(Sample(), 4));
    for (const auto& item : pretty.items()) keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "count", "price", "open", "fixture", "layout", "slots",
                                              "first", "counts", "total"}));
}

TEST(JsonRecordTest, FloatsAreWrittenInShortestFormAndReadBackExactly) {
    Slot s{1, 0.1f, true};
    // Widened to double, 0.1f would print as 0.10000000149011612, so the short form shows that the
    // value is formatted as a float.
    EXPECT_EQ(ToJson(s), R"({"index":1,"x":0.1,"filled":true})");
    // Covers values with no exact decimal match and both ends of the range. 16777217 does not fit
    // a float's 24-bit mantissa and is already 16777216 here; 1e-38f is subnormal.
    for (float f : {0.1f, 1.0f / 3.0f, 16777217.0f, 1e-38f, 3.4e38f, -0.0f}) {
        s.x = f;
        auto back = ParseJson<Slot>(ToJson(s));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->x, f) << ToJson(s);
    }
}

TEST(JsonRecordTest, RoundTripThroughTextAndFiles) {
    const Row sample = Sample();
    for (int indent : {-1, 0, 2, 4}) {
        auto back = ParseJson<Row>(ToJson(sample, indent));
        ASSERT_TRUE(back.has_value()) << indent;
        EXPECT_EQ(*back, sample) << indent;
    }
    // A default Row between two full ones shows that values from one element do not leak into the
    // next.
    Wrapper w{{sample, Row{}, sample}};
    // The process id keeps parallel runs apart. Nothing here creates the directory, so WriteJson
    // has to.
    const fs::path file = fs::temp_directory_path() / fmt::format("toystore-json-{}", getpid()) / "rows.json";
    ASSERT_TRUE(WriteJson(file, w, 4));
    auto read = ReadJson<Wrapper>(file);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, w);
    fs::remove_all(file.parent_path());
}

TEST(JsonRecordTest, MissingAndUnknownFieldsKeepDefaults) {
    auto r = ParseJson<Row>(R"({"count":7,"unknown":{"deep":[1,2]},"first":{"filled":true}})");
    ASSERT_TRUE(r.has_value());
    Row expected;
    expected.count = 7;
    // Only one member of the nested Slot is given; its index and x must still be -1 and 0.5.
    expected.first.filled = true;
    EXPECT_EQ(*r, expected);
    auto empty = ParseJson<Row>("{}");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, Row{});
}

// A field holding the wrong kind of value keeps its default, quietly, and its neighbours still
// read. Each document also sets "name" so that the rest of the record is shown to be read.
TEST(JsonRecordTest, WrongKindsOfValuesKeepDefaults) {
    struct Case {
        const char* json;
        std::function<void(Row&)> expect;
    };
    // Each lambda turns a default Row into the expected one; an empty body means the field is
    // ignored. Whole numbers count as int even when written 4.0, but 3.5 is not rounded.
    // 4294967296 is 2^32, which a plain narrowing cast would turn into 0. 1e300 fits a double but
    // not the float price.
    const Case cases[] = {
        {R"({"count":"seven"})", [](Row&) {}},
        {R"({"count":3.5})", [](Row&) {}},
        {R"({"count":4.0})", [](Row& r) { r.count = 4; }},
        {R"({"count":1e20})", [](Row&) {}},
        {R"({"count":4294967296})", [](Row&) {}},
        {R"({"count":true})", [](Row&) {}},
        {R"({"count":null})", [](Row&) {}},
        {R"({"price":"1.5"})", [](Row&) {}},
        {R"({"price":2})", [](Row& r) { r.price = 2.0f; }},
        {R"({"price":1e300})", [](Row&) {}},
        {R"({"open":1})", [](Row&) {}},
        {R"({"name":5})", [](Row& r) { r.name = "row"; }},
        {R"({"fixture":"Basket"})", [](Row&) {}},
        {R"({"fixture":2})", [](Row& r) { r.fixture = Fixture::Basket; }},
        {R"({"slots":{}})", [](Row&) {}},
        {R"({"slots":[{"index":"x","x":2},7,{"filled":true}]})",
         [](Row& r) {
             // Bad elements keep their place: the 7 becomes a default Slot, and the first element
             // loses only its index.
             r.slots = {{-1, 2.0f, false}, {}, {-1, 0.5f, true}};
         }},
        {R"({"first":[1,2,3]})", [](Row&) {}},
        {R"({"first":{"index":[],"x":-1}})", [](Row& r) { r.first.x = -1.0f; }},
        {R"({"counts":[1,"two",3.0]})",
         [](Row& r) {
             // An int element has no declared default, so "two" becomes 0, and the default {1, 2}
             // is replaced as a whole.
             r.counts = {1, 0, 3};
         }},
        {R"({"total":"big"})", [](Row&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture capture;
        std::string text = c.json;
        // Goes in right after the opening brace, giving {"name":"set","count":...}. The case that
        // sets its own name is left alone, to avoid a duplicate key.
        if (text.find("\"name\"") == std::string::npos) text.insert(1, R"("name":"set",)");
        auto r = ParseJson<Row>(text);
        ASSERT_TRUE(r.has_value());
        Row expected;
        if (text.find(R"("name":"set")") != std::string::npos) expected.name = "set";
        c.expect(expected);
        EXPECT_EQ(*r, expected);
        EXPECT_TRUE(capture.Lines().empty());
    }
}

TEST(JsonRecordTest, BadFilesGiveNulloptWithAnErrorNamingTheFile) {
    Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / fmt::format("toystore-badjson-{}", getpid());
    // Clears leftovers of an earlier run with the same process id, so that the "missing" file
    // really is missing.
    fs::remove_all(dir);
    struct Case {
        const char* name;
        std::optional<std::string> content;  // nullopt: no file at all
        const char* message;
    };
    // The binary case passes its length because its first byte is NUL, which would otherwise end
    // the string at once. The last case is both too deep and cut short; it expects the depth
    // message, so depth must be checked before the parser can report an early end.
    const Case cases[] = {
        {"missing", std::nullopt, "is missing"},
        {"empty", "", "is empty"},
        {"blank", " \n\t ", "is empty"},
        {"truncated", R"({"name":"row","count":)", "ends too early"},
        {"truncated string", R"({"name":"ro)", "ends too early"},
        {"not json", "name=row\ncount=3\n", "is not valid JSON"},
        {"trailing garbage", R"({"count":3} extra)", "is not valid JSON"},
        {"binary", std::string("\x00\x01\xfe\xff", 4), "is not valid JSON"},
        {"array", "[1,2,3]", "does not hold a JSON object"},
        {"number", "42", "does not hold a JSON object"},
        {"string", R"("row")", "does not hold a JSON object"},
        {"number beyond a double", R"({"count":1e400})", "beyond what a double can hold"},
        {"nested too deep", R"({"first":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nests deeper than 64 levels"},
        {"nested too deep but cut short", std::string(100000, '{'), "nests deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (std::string(c.name) + ".json");
        if (c.content) {
            ASSERT_TRUE(Files::WriteAllText(file, *c.content));
        }
        LogCapture capture;
        EXPECT_FALSE(ReadJson<Row>(file).has_value());
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, file.string()));
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
    }
    {
        // Text that comes from no file can still be named in the error, through the second
        // argument.
        LogCapture capture;
        EXPECT_FALSE(ParseJson<Row>("{", "checkout_customers.json").has_value());
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "checkout_customers.json"));
    }
    fs::remove_all(dir);
    Log::SetConsole(true);
}

TEST(JsonRecordTest, WriteFailureIsReportedAndInvalidTextDoesNotThrow) {
    Log::SetConsole(false);
    const fs::path dir = fs::temp_directory_path() / fmt::format("toystore-writejson-{}", getpid());
    // A regular file standing where a directory is needed makes the write below fail whatever the
    // user's permissions.
    ASSERT_TRUE(Files::WriteAllText(dir / "blocker", "x"));
    LogCapture capture;
    EXPECT_FALSE(WriteJson(dir / "blocker" / "row.json", Row{}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "row.json"));
    Row bad;
    // \xc3 opens a two-byte UTF-8 sequence whose second byte is absent. What replaces it is left
    // open: only the four bytes before it are compared.
    bad.name = std::string("cut \xc3", 5);  // not valid UTF-8
    auto back = ParseJson<Row>(ToJson(bad));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->name.substr(0, 4), "cut ");
    fs::remove_all(dir);
    Log::SetConsole(true);
}

// The limit sits far above what the game writes and counts only real nesting.
TEST(JsonDepth, CountsArraysAndObjectsButNotBracketsInStrings) {
    using platform::jsonrecord::WithinDepth;
    const std::string at64 = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(WithinDepth(at64));
    EXPECT_FALSE(WithinDepth("[" + at64 + "]"));
    EXPECT_TRUE(WithinDepth(R"({"a":")" + std::string(1000, '[') + R"("})"));
    // The string holds one escaped backslash, so the next quote closes it. The object closes too,
    // and the 60 braces reach depth 60. The text is not complete JSON, which the depth count does
    // not require.
    EXPECT_TRUE(WithinDepth(R"({"a":"\\"})" + std::string(60, '{')));
    // One bracket plus 64 makes 65. Ending the string at the escaped quote would make the next
    // quote open a new string and hide the 64 brackets.
    EXPECT_FALSE(WithinDepth(R"(["\"", )" + std::string(64, '['))) << "an escaped quote does not end the string";
    // Dropping the outer pair leaves 63 levels, and the new pair makes 64, so the parser accepts
    // exactly the limit. A top-level array passes here, though reading a Row demands an object.
    EXPECT_TRUE(platform::jsonrecord::ParseDocument("[" + at64.substr(1, 126) + "]", nullptr).has_value());
}

}  // namespace
