// No letter of the game draws as a box: every letter of every shipped word list (in the grid's
// letters), of every language's letters for the free cells and of every table of texts is in one
// of the fonts the game draws with (Quicksand, then DejaVu Sans for what Quicksand lacks).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "content/content_files.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/utf8.h"
#include "protocol/letter_rule.h"
#include "src/support/text_table.h"
#include "tools/levels/cell_legibility.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

/// Letter -> where it was first seen.
using Letters = std::map<char32_t, std::string>;

void AddLetters(const std::string& text, const std::string& where, Letters& out) {
    std::u32string points;
    if (!utf8::Decode(text, &points)) {
        ADD_FAILURE() << where << " is not UTF-8";
        return;
    }
    for (char32_t c : points)
        if (c > U' ' && !CellLegibility::IsInvisible(c)) out.emplace(c, where);
}

/// The word lists of a language as the grid shows them; English is read as written.
Letters WordListLetters(const std::string& code) {
    Letters out;
    const fs::path folder = content_test::ContentPath(code == "en" ? "words" : "words/" + code);
    if (!fs::exists(folder)) return out;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().extension() != ".txt") continue;
        const std::string name = entry.path().filename().string();
        // Notes for content authors, not letters on a board.
        if (name == "exceptions.txt" || name == "not_in_dictionary.txt") continue;
        for (const std::string& line : content_test::ReadLines(entry.path().string())) {
            if (line.empty() || line[0] == '#') continue;
            AddLetters(code == "en" ? line : protocol::GridForm(line), code + "/" + name + ": " + line, out);
        }
    }
    return out;
}

class GlyphCoverageTest : public ::testing::TestWithParam<std::string> {
protected:
    static void SetUpTestSuite() { glyphs = new GlyphCoverage(GlyphCoverage::GameFonts(LUMIGRID_CONTENT_DIR)); }
    static void TearDownTestSuite() {
        delete glyphs;
        glyphs = nullptr;
    }
    static void ExpectDrawn(const Letters& letters) {
        ASSERT_GE(glyphs->FontCount(), 2) << "the game's fonts are not installed";
        for (const auto& [c, where] : letters)
            EXPECT_TRUE(glyphs->Covers(c)) << utf8::CodeName(c) << " (" << where << ") draws as a box";
    }
    static GlyphCoverage* glyphs;
};

GlyphCoverage* GlyphCoverageTest::glyphs = nullptr;

TEST_P(GlyphCoverageTest, EveryLetterOfTheWordListsAndTheFillIsInAFont) {
    Letters letters = WordListLetters(GetParam());
    auto text = ReadTextFile(content_test::ContentPath("game.json"));
    ASSERT_TRUE(text.ok()) << text.error();
    auto doc = JsonNode::Parse(*text);
    ASSERT_TRUE(doc.ok()) << doc.error();
    const std::string fill = GetParam() == "en" ? (*doc)["game_manager"]["characters"].AsString()
                                                : (*doc)["languages"][GetParam()]["characters"].AsString();
    EXPECT_FALSE(fill.empty()) << "no letters for the free cells in " << GetParam();
    AddLetters(fill, GetParam() + " letters for the free cells", letters);
    ExpectDrawn(letters);
}

TEST_P(GlyphCoverageTest, EveryLetterOfTheTextsIsInAFont) {
    auto text = ReadTextFile(content_test::ContentPath("text/" + GetParam() + ".json"));
    ASSERT_TRUE(text.ok()) << text.error();
    auto table = TextTable::Parse(*text);
    ASSERT_TRUE(table.ok()) << table.error();
    Letters letters;
    for (const auto& [key, value] : *table) AddLetters(value, GetParam() + " " + key, letters);
    if (fs::exists(content_test::ContentPath("words/" + GetParam() + "/categories.tsv")))
        for (const std::string& line : content_test::ReadLines(content_test::ContentPath("words/" + GetParam() + "/categories.tsv")))
            AddLetters(line, GetParam() + " category names", letters);
    ExpectDrawn(letters);
}

// Scripts the grid does not take (lumigrid-levels check refuses them in a cell) may still stand in
// a text: Hebrew and Arabic are drawn by DejaVu Sans (left to right, Arabic unjoined: a table in
// such a language needs shaping first); CJK has no font of the game, so a table holding it fails
// the test above, naming the letter, instead of showing boxes.
struct ScriptText {
    const char* name;
    const char* text;
    bool drawn;
};

class ScriptTextTest : public ::testing::TestWithParam<ScriptText> {};

TEST_P(ScriptTextTest, IsDrawnOrToldApart) {
    const GlyphCoverage glyphs(GlyphCoverage::GameFonts(LUMIGRID_CONTENT_DIR));
    ASSERT_GE(glyphs.FontCount(), 2);
    std::u32string points;
    ASSERT_TRUE(utf8::Decode(GetParam().text, &points));
    bool all = true;
    for (char32_t c : points) all = all && (c == U' ' || glyphs.Covers(c));
    EXPECT_EQ(all, GetParam().drawn) << GetParam().text;
    // The table reads it as any text, parameters and all.
    const std::string table = std::string("{\"k\": \"") + GetParam().text + " {0}\"}";
    auto parsed = TextTable::Parse(table);
    ASSERT_TRUE(parsed.ok()) << parsed.error();
    EXPECT_EQ(TextTable::Fill(parsed->at("k"), {"7"}), std::string(GetParam().text) + " 7");
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptTextTest,
                         ::testing::Values(ScriptText{"Hebrew", "שלום עולם", true}, ScriptText{"Arabic", "مرحبا بالعالم", true},
                                           ScriptText{"Chinese", "你好世界", false}, ScriptText{"Japanese", "こんにちは", false}),
                         [](const ::testing::TestParamInfo<ScriptText>& i) { return std::string(i.param.name); });

INSTANTIATE_TEST_SUITE_P(Languages, GlyphCoverageTest, ::testing::Values("en", "de", "es", "fr", "pl", "ru"),
                         [](const ::testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
}  // namespace lg
