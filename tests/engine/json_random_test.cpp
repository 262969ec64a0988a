/*
 * Checks three separate helpers: the JSON tree, the seeded random generators and the hex colour
 * parser. The JSON tests parse literal text, look at ok() before using the result, and read
 * through operator[], which gives a null node instead of failing when a key or index is absent. A
 * tree built in code goes through Dump and back through Parse, so writer and reader are held to
 * the same key order. The random tests replay a seed and compare the two runs.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/json.h"
#include "engine/core/math.h"
#include "engine/core/random.h"

namespace lg {
namespace {

TEST(JsonNodeTest, LenientReads) {
    auto doc = JsonNode::Parse(R"({"n": 3.9, "neg": -2.7, "text": "42", "word": "abc", "big": 4294967297,
                                   "arr": [1, "2", null], "flag": true})");
    ASSERT_TRUE(doc.ok());
    const JsonNode& j = *doc;
    // Fractions are cut toward zero, not floored: 3.9 gives 3 and -2.7 gives -2.
    EXPECT_EQ(j["n"].AsInt(), 3);
    EXPECT_EQ(j["neg"].AsInt(), -2);
    EXPECT_EQ(j["text"].AsInt(), 42);
    EXPECT_EQ(j["word"].AsInt(), 0);
    // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1; the value is not clamped to the
    // largest int.
    EXPECT_EQ(j["big"].AsInt(), 1) << "truncated to 32 bits";
    EXPECT_EQ(j["missing"].AsInt(7), 7);
    // Indexing a null node gives another null node, so a whole path can be read without checks and
    // the fallback applies at its end.
    EXPECT_EQ(j["missing"]["deeper"][3].AsString("d"), "d");
    EXPECT_EQ(j["arr"].Count(), 3);
    EXPECT_EQ(j["arr"][1].AsInt(), 2);
    EXPECT_EQ(j["arr"][0].AsString(), "1");
    EXPECT_TRUE(j["arr"][2].IsNull());
    EXPECT_TRUE(j["arr"][9].IsNull());
    EXPECT_TRUE(j["flag"].AsBool());
    EXPECT_EQ(j["n"].Count(), 0);
}

TEST(JsonNodeTest, WritesKeysInInsertionOrder) {
    JsonNode rec = JsonNode::Object();
    rec.Set("zeta", 1).Set("alpha", "x").Set("mid", JsonNode::Array().Append("a").Append(2));
    EXPECT_EQ(rec.Dump(), R"({"zeta":1,"alpha":"x","mid":["a",2]})");
    auto back = JsonNode::Parse(rec.Dump());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->Keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
}

TEST(JsonNodeTest, ViewsShareClonesDoNot) {
    JsonNode a = JsonNode::Object();
    a.Set("k", 1);
    // Copying a node copies a handle to the same data, so the write through view shows in a. The
    // clone was taken before that write and keeps 1.
    JsonNode view = a;
    JsonNode copy = a.Clone();
    view.Set("k", 2);
    EXPECT_EQ(a["k"].AsInt(), 2);
    EXPECT_EQ(copy["k"].AsInt(), 1);
}

TEST(JsonNodeTest, SyntaxErrorIsReported) {
    auto r = JsonNode::Parse("{\"a\": [1, 2");
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.error().empty());
}

TEST(JsonNodeTest, KindNamesForMessages) {
    auto doc = JsonNode::Parse(R"({"o":{},"a":[],"s":"x","n":1.5,"b":true,"z":null})");
    ASSERT_TRUE(doc.ok());
    const JsonNode& d = *doc;
    EXPECT_STREQ(d["o"].KindName(), "an object");
    EXPECT_STREQ(d["a"].KindName(), "an array");
    EXPECT_STREQ(d["s"].KindName(), "text");
    EXPECT_STREQ(d["n"].KindName(), "a number");
    EXPECT_STREQ(d["b"].KindName(), "a boolean");
    EXPECT_STREQ(d["z"].KindName(), "null");
    // A missing key reads as null; a reader of keys names it as it sees fit.
    EXPECT_STREQ(d["absent"].KindName("missing"), "missing");
}

TEST(RandomTest, SeededSequencesRepeatAndStayInRange) {
    Rng a(1234), b(1234);
    std::set<int> seen;
    for (int i = 0; i < 10000; ++i) {
        int x = a.Next(3, 10);
        EXPECT_EQ(x, b.Next(3, 10));
        ASSERT_GE(x, 3);
        ASSERT_LT(x, 10);
        seen.insert(x);
        double d = a.NextDouble();
        // b has to draw the same kinds of values in the same order as a, or the comparison in the
        // next pass would fail.
        b.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
    // The upper bound is exclusive: 3 to 9 are seven values, and 10000 draws should hit each of
    // them.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_EQ(a.Next(5, 5), 5) << "empty range";
    // Random keeps static state, so setting the same seed again must replay the first draw.
    Random::InitState(99);
    int first = Random::Range(0, 1000);
    Random::InitState(99);
    EXPECT_EQ(Random::Range(0, 1000), first);
}

TEST(ColorTest, ParsesAndFormatsHex) {
    Color c;
    // With eight digits the last two are alpha; with six, alpha becomes FF. The leading # is
    // optional on input and absent from the output.
    ASSERT_TRUE(Color::Parse("#FF800040", &c));
    EXPECT_EQ(c.ToHex(), "FF800040");
    ASSERT_TRUE(Color::Parse("00ff00", &c));
    EXPECT_EQ(c.ToHex(), "00FF00FF");
    EXPECT_FALSE(Color::Parse("#12345", &c));
    EXPECT_FALSE(Color::Parse("#GG0000", &c));
}


// Nesting is bounded when the text is read: a deeper document is a parse failure, never a stack
// overflow in whatever walks, copies or frees it; brackets inside strings do not count.
TEST(JsonNodeTest, NestingPastTheLimitIsAParseFailure) {
    auto nest = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(JsonNode::Parse(nest(JsonNode::kMaxDepth)).ok());
    for (int depth : {JsonNode::kMaxDepth + 1, 100000}) {
        auto r = JsonNode::Parse(nest(depth));
        ASSERT_FALSE(r.ok()) << depth;
        EXPECT_EQ(r.error(), "nested deeper than 100 levels");
    }
    // 60 arrays, one object and 50 more arrays make 111 levels.
    auto mixed = JsonNode::Parse(std::string(60, '[') + "{\"a\":" + nest(50) + "}" + std::string(60, ']'));
    EXPECT_FALSE(mixed.ok()) << "arrays and objects count alike";
    // The escaped quote must not end the text, or the braces after it would be read as structure.
    // The real depth here is one.
    auto inString = JsonNode::Parse("[\"" + std::string(1000, '[') + "\\\"{{\"]");
    ASSERT_TRUE(inString.ok()) << inString.error();
    EXPECT_EQ((*inString)[0].AsString(), std::string(1000, '[') + "\"{{");
}


TEST(JsonNodeTest, AValueBudgetRefusesLargerDocumentsBeforeBuildingThem) {
    // Seven values each: two arrays, an object, three numbers and a text (keys are no values).
    EXPECT_TRUE(JsonNode::Parse(R"([1,2,{"a":[3,"x,y"]}])", 7).ok()) << "a comma inside text is no value";
    auto r = JsonNode::Parse(R"([1,2,{"a":[3,4]}])", 6);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), "more than 6 values");
    EXPECT_TRUE(JsonNode::Parse(std::string(200000, ' ') + "[]", 2).ok()) << "blanks cost nothing";
}

}  // namespace
}  // namespace lg
