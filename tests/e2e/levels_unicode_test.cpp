// build/lumigrid-levels run as an author runs it, on words beyond A to Z: generate writes every
// letter as one cell of UTF-8 and check accepts what it wrote; text that is not UTF-8 is refused
// with a message and a failing exit status, never written out as U+FFFD. Then build/lumigrid plays
// such a level by dragging across its words, forwards and backwards.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e_fixture.h"
#include "engine/core/utf8.h"
#include "src/board/board.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

const std::string kLevelTool = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-levels";

// The status stays -1 when the pipe cannot be opened or the wait status holds no normal exit. No
// exit code can be -1, so a run that never finished cannot pass for one of the expected 0, 1 or 2.
struct ToolRun {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Makes one shell word of any argument, since popen hands the command to a shell. Inside single
// quotes the shell changes nothing, so bytes beyond ASCII, blanks and backslashes arrive as they
// are. A single quote itself has to close the quoting, stand escaped and open it again: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& arg) {
    std::string out = "'";
    for (char c : arg) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args) {
    std::string command = Quote(program);
    for (const auto& a : args) command += " " + Quote(a);
    // Added unquoted, so that the shell reads it as a redirection. The pipe carries standard
    // output alone, and without this the error messages the tests look for would miss run.out.
    command += " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    // Reads until the program closes its end, before pclose waits for it; a program still writing
    // could otherwise lose its output. The buffer has no closing zero, so the length n goes along.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
    const int raw = ::pclose(pipe);
    // pclose returns a wait status, not the exit code itself, so the code has to be unpacked
    // before it is compared.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

ToolRun RunTool(const std::vector<std::string>& args) { return RunProgram(kLevelTool, args); }

// Binary mode keeps the bytes exactly as given, ill-formed ones too. The stream is a temporary
// that closes at the end of the statement, so the file is complete before a tool opens it.
void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words stand one to a line in UTF-8. A case needs at least perBoard words, as the test
// expects exactly that many on each board, and no word may have more letters than side.
struct GenerateCase {
    const char* name;
    std::string words;     // the word file
    std::string alphabet;  // --alphabet
    int side;
    int perBoard;
};

// googletest finds this by the type's namespace, so it must stay beside GenerateCase. Failures
// then print the case's name instead of the members' raw bytes.
void PrintTo(const GenerateCase& c, std::ostream* os) { *os << c.name; }

class LevelToolUnicode : public ::testing::TestWithParam<GenerateCase> {};

TEST_P(LevelToolUnicode, GenerateWritesOneLetterPerCellAndCheckAcceptsIt) {
    const GenerateCase& c = GetParam();
    const fs::path dir = testing_e2e::TempDir("lumigrid_levels_unicode_");
    Write(dir / "words.txt", c.words);
    const ToolRun generated =
        RunTool({"generate", "--words", (dir / "words.txt").string(), "--rows", std::to_string(c.side), "--cols",
                 std::to_string(c.side), "--words-per-board", std::to_string(c.perBoard), "--count", "3", "--seed", "11",
                 "--alphabet", c.alphabet, "--out", (dir / "out").string()});
    ASSERT_EQ(generated.status, 0) << generated.out;

    // A cell may hold a letter of the alphabet or of a word, and the two sets differ: the
    // GermanAndDanish alphabet has just two letters, while MÜHLE also brings M, H, L and E.
    // getline drops the line ends, so they do not become allowed letters.
    std::u32string allowed = Board::LettersOf(c.alphabet);
    std::istringstream lines(c.words);
    for (std::string line; std::getline(lines, line);) allowed += Board::LettersOf(line);
    for (const char* name : {"level_001.json", "level_002.json", "level_003.json"}) {
        const fs::path file = dir / "out" / name;
        const std::string text = Read(file);
        ASSERT_TRUE(utf8::IsValid(text)) << name;
        // U+FFFD is itself valid UTF-8, so the check above would let a replaced letter through.
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << name << " holds U+FFFD:\n" << text;
        auto board = Board::FromText(text);
        ASSERT_TRUE(board) << name << ": " << board.error();
        EXPECT_EQ(static_cast<int>(board->words.size()), c.perBoard);
        for (const auto& row : board->boardCharacters) {
            // Letters are counted here, not bytes: a row of four cells has size 4 even where É
            // takes two bytes in the file.
            ASSERT_EQ(static_cast<int>(row.size()), c.side);
            for (char32_t letter : row) EXPECT_NE(allowed.find(letter), std::u32string::npos) << utf8::CodeName(letter);
        }
        const ToolRun checked = RunTool({"check", file.string()});
        EXPECT_EQ(checked.status, 0) << checked.out;
    }
    // A failed ASSERT returns before this line, so the folder of a failed run stays on disk.
    fs::remove_all(dir);
}

// The sides are tight on purpose of the count: CAFÉ is 5 bytes but 4 letters and fits a side of 4
// only when counted in letters, as MÜHLE, 6 bytes, fits 5. The literal of BRØD is split before its
// D because D is a hex digit, and the compiler would read it as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Words, LevelToolUnicode,
    ::testing::Values(
        GenerateCase{"Spanish", "CAF\xC3\x89\nNI\xC3\x91O\nDOG\n", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\xC3\x89\xC3\x91", 4, 3},
        GenerateCase{"GermanAndDanish", "M\xC3\x9CHLE\n\xC3\x98L\nGR\xC3\x9CN\nBR\xC3\x98" "D\n", "\xC3\x9C\xC3\x98", 5, 4},
        GenerateCase{"Greek", "\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91\n\xCE\x94\xCE\x95\xCE\x9B\xCE\xA4\xCE\x91\n\xCE\xA6\xCE\x99\n",
                     "\xCE\x91\xCE\x92\xCE\x93\xCE\x94\xCE\x95\xCE\xA9", 6, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelToolUnicodeCheck, AOneByFourCafeBoardIsGoodAndItsMistakesAreNamed) {
    const fs::path dir = testing_e2e::TempDir("lumigrid_levels_check_");
    Write(dir / "cafe.json",
          "{\"rows\":1,\"cols\":4,\"words\":[\"CAF\xC3\x89\"],\"boardCharacters\":[[\"C\",\"A\",\"F\",\"\xC3\x89\"]],"
          "\"wordPlacements\":[{\"word\":\"CAF\xC3\x89\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}");
    const ToolRun good = RunTool({"check", (dir / "cafe.json").string()});
    EXPECT_EQ(good.status, 0) << good.out;
    // The whole output is compared, so a warning on either stream fails the test too.
    EXPECT_EQ(good.out, "checked 1 file, 0 with problems\n");

    // Differs from the good board in its last cell alone, which holds É twice. This is valid UTF-8
    // and valid JSON, so the fault must be found by looking at the cell.
    Write(dir / "two.json",
          "{\"rows\":1,\"cols\":4,\"words\":[\"CAF\xC3\x89\"],\"boardCharacters\":[[\"C\",\"A\",\"F\",\"\xC3\x89\xC3\x89\"]],"
          "\"wordPlacements\":[{\"word\":\"CAF\xC3\x89\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}");
    const ToolRun two = RunTool({"check", (dir / "two.json").string()});
    EXPECT_EQ(two.status, 1);
    EXPECT_NE(two.out.find("cell row 0, col 3 is \"\xC3\x89\xC3\x89\", not one character"), std::string::npos) << two.out;

    // The same board saved as Latin-1 is not JSON text at all.
    Write(dir / "latin1.json",
          "{\"rows\":1,\"cols\":4,\"words\":[\"CAF\xC9\"],\"boardCharacters\":[[\"C\",\"A\",\"F\",\"\xC9\"]],"
          "\"wordPlacements\":[{\"word\":\"CAF\xC9\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}");
    const ToolRun latin1 = RunTool({"check", (dir / "latin1.json").string()});
    // The byte C9 opens a two-byte sequence in UTF-8, but a closing quote follows it, so the text
    // already fails as JSON, before any cell is looked at.
    EXPECT_EQ(latin1.status, 1);
    EXPECT_NE(latin1.out.find("latin1.json: not valid JSON: "), std::string::npos) << latin1.out;
    EXPECT_NE(latin1.out.find("invalid string: ill-formed UTF-8 byte"), std::string::npos) << latin1.out;
    fs::remove_all(dir);
}

TEST(LevelToolUnicodeCheck, GenerateRefusesTextThatIsNotUtf8AndWritesNothing) {
    const fs::path dir = testing_e2e::TempDir("lumigrid_levels_latin1_");
    Write(dir / "latin1.txt", "DOG\nCAF\xC9\nNI\xD1O\n");
    Write(dir / "good.txt", "CAF\xC3\x89\nNI\xC3\x91O\nDOG\n");
    const auto generate = [&](const std::string& words, const std::string& alphabet) {
        return RunTool({"generate", "--words", (dir / words).string(), "--rows", "4", "--cols", "4", "--words-per-board",
                        "3", "--count", "1", "--seed", "1", "--alphabet", alphabet, "--out", (dir / "out").string()});
    };
    const ToolRun words = generate("latin1.txt", "ABC");
    EXPECT_EQ(words.status, 1);
    EXPECT_EQ(words.out, "generate: word file " + (dir / "latin1.txt").string() +
                             ": line 2 is not UTF-8 text (invalid UTF-8 at byte 4 of the line)\n");
    const ToolRun alphabet = generate("good.txt", "AB\xC9");
    // A bad option value ends with 2, bad content in a word file with 1. The word file is good
    // here, so the alphabet is the sole cause.
    EXPECT_EQ(alphabet.status, 2);
    EXPECT_EQ(alphabet.out, "generate: --alphabet is not UTF-8 text (invalid UTF-8 at byte 2)\n");
    // Both runs share this output folder, so one look after the second covers both.
    EXPECT_FALSE(fs::exists(dir / "out" / "level_001.json"));
    fs::remove_all(dir);
}

// All six words must be on the board, as --words-per-board equals the number of words in the file.
// The prefix gives the level the name letters_001.json, which the game then opens.
TEST(LevelToolUnicodeCheck, TheGameFindsEveryWordOfAGeneratedLevelByDragging) {
    const fs::path dir = testing_e2e::TempDir("lumigrid_levels_play_");
    Write(dir / "words.txt", "CAF\xC3\x89\nNI\xC3\x91O\n\xC3\x98L\nM\xC3\x9CHLE\n\xCE\xA9\xCE\x9C\xCE\x95\xCE\x93\xCE\x91\n"
                             "\xCE\x94\xCE\x95\xCE\x9B\xCE\xA4\xCE\x91\n");
    const ToolRun generated =
        RunTool({"generate", "--words", (dir / "words.txt").string(), "--rows", "7", "--cols", "7", "--words-per-board", "6",
                 "--count", "1", "--seed", "3", "--alphabet", "ABC\xC3\x89\xC3\x91\xC3\x98\xC3\x9C\xCE\xA9\xCE\xA3\xCE\xBB",
                 "--out", dir.string(), "--prefix", "letters_"});
    ASSERT_EQ(generated.status, 0) << generated.out;
    const ToolRun played = RunProgram(testing_e2e::kProgram,
                                      {"--data-dir", (dir / "data").string(), "--offscreen", "--mute", "--level",
                                       (dir / "letters_001.json").string(), "--autoplay", "--screenshot",
                                       (dir / "s.png").string(), "--frames", "600"});
    EXPECT_EQ(played.status, 0) << played.out;
    // A zero exit status would also come from a run that used up its frames with words left, so
    // the completion line with this file's path is what proves the level was solved.
    EXPECT_NE(played.out.find("[LevelPreview] Board complete: " + (dir / "letters_001.json").string()), std::string::npos)
        << played.out;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace lg
