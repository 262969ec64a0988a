// The content commands of lumigrid-levels as an author runs them: build-content and check --fair.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "tools/level_tool_run.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

using namespace testing_tools;

// Gives a test its own small content project in the temporary directory: a word list, a blocklist
// and a manifest. The test name and process id in the folder name keep tests that run at the same
// time apart.
class ContentCommands : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("lumigrid_content_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
                std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run that broke off may have the
        // same name; its level files would upset the counts.
        fs::remove_all(dir_);
        // The three levels need 4 + 5 + 5 = 14 words and the list has 12, so some word has to come
        // back on a later level.
        WriteFile(dir_ / "words/pets.txt", "CAT\nDOG\nFISH\nBIRD\nMOUSE\nHORSE\nPONY\nRABBIT\nGOAT\nLAMB\nDUCK\nHEN\n");
        WriteFile(dir_ / "blocklist.txt", "# test list\nXYZ\n");
        // The root "." is taken from the manifest's own folder, so the levels land in
        // dir_/levels/pets. The levels lie at 0, 50 and 100 percent; the middle one has 7 rows and
        // 7 columns, 4.5 words rounded up to 5, and at most 5.5 letters rounded up to 6.
        WriteFile(dir_ / "manifest.json",
                  R"({"root": ".", "alphabet": "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "blocklist": "blocklist.txt",
                      "attempts": 20, "tries": 20,
                      "ramp": [{"percent": 0, "rows": 6, "cols": 6, "words": 4, "maxLength": 5},
                               {"percent": 100, "rows": 8, "cols": 8, "words": 5, "maxLength": 6}],
                      "categories": [{"saveId": "pets", "words": "words/pets.txt", "out": "levels/pets",
                                      "levels": 3, "seed": 5}]})");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Manifest() const { return (dir_ / "manifest.json").string(); }
    fs::path dir_;
};

TEST_F(ContentCommands, BuildWritesTheLevelsAndVerifyFindsEveryDifference) {
    WriteFile(dir_ / "levels/pets/099.json", "{}");  // left over from a longer category
    auto built = Tool({"build-content", "--manifest", Manifest()});
    ASSERT_EQ(built.status, 0) << built.err;
    // The stale 099.json is deleted below but is not counted as a changed file.
    EXPECT_EQ(built.out, "built 3 level files, 3 changed\n");
    EXPECT_FALSE(fs::exists(dir_ / "levels/pets/099.json"));
    for (const char* name : {"001.json", "002.json", "003.json"}) EXPECT_TRUE(fs::exists(dir_ / "levels/pets" / name));

    // Nothing was touched in between, so 0 changed shows that the build repeats itself exactly and
    // counts a file as changed by its content.
    EXPECT_EQ(Tool({"build-content", "--manifest", Manifest()}).out, "built 3 level files, 0 changed\n");
    auto clean = Tool({"build-content", "--manifest", Manifest(), "--verify"});
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "verified 3 level files, 0 differing\n");

    // Makes one difference of each kind: an altered file, a missing one and an extra one. The
    // added space leaves the JSON meaning the same, so verify must compare bytes and not parsed
    // boards.
    const std::string second = (dir_ / "levels/pets/002.json").string();
    WriteFile(second, ReadFile(second) + " ");
    fs::remove(dir_ / "levels/pets/003.json");
    WriteFile(dir_ / "levels/pets/004.json", "{}");
    auto dirty = Tool({"build-content", "--manifest", Manifest(), "--verify"});
    EXPECT_EQ(dirty.status, 1);
    // Looks for each message by itself, so the order of the lines in the output is left open.
    EXPECT_NE(dirty.out.find(second + ": differs from the rebuild\n"), std::string::npos) << dirty.out;
    EXPECT_NE(dirty.out.find("003.json: missing\n"), std::string::npos) << dirty.out;
    EXPECT_NE(dirty.out.find("004.json: not built by the manifest\n"), std::string::npos) << dirty.out;
}

TEST_F(ContentCommands, BuildRefusesAnUnknownCategoryOrAMissingManifest) {
    // One of the two names is known, yet the command refuses the whole list. The exit status is 2
    // for the unknown category and 1 for the manifest that cannot be read.
    auto unknown = Tool({"build-content", "--manifest", Manifest(), "--only", "pets,cars"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "build-content: the manifest has no category cars\n");
    auto missing = Tool({"build-content", "--manifest", (dir_ / "none.json").string()});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "build-content: cannot read the manifest " + (dir_ / "none.json").string() + "\n");
}

TEST_F(ContentCommands, CheckFairReportsASecondCopyAndABlockedWord) {
    // CAT is placed once and read a second time backwards; XYZ reads down the last column.
    const std::string level =
        "{\"rows\": 3, \"cols\": 4, \"words\": [\"CAT\"],\n"
        " \"boardCharacters\": [[\"C\", \"A\", \"T\", \"X\"], [\"Q\", \"Q\", \"Q\", \"Y\"], [\"T\", \"A\", \"C\", \"Z\"]],\n"
        " \"wordPlacements\": [{\"word\": \"CAT\", \"row\": 0, \"col\": 0, \"h\": 1, \"v\": 0}]}\n";
    const std::string file = (dir_ / "levels/bad/001.json").string();
    WriteFile(file, level);
    EXPECT_EQ(Tool({"check", file}).status, 0) << "the ordinary check has nothing against it";
    // The argument is the levels folder, not the file, so the command has to search down into bad/
    // to find it.
    auto fair = Tool({"check", "--fair", "--blocklist", (dir_ / "blocklist.txt").string(), (dir_ / "levels").string()});
    EXPECT_EQ(fair.status, 1);
    // Row 2 holds T, A, C, Z, so the second CAT starts at column 2 and runs left. Column 3 holds
    // X, Y, Z from the top. The full output is compared, which fixes the order: repeated words
    // before blocked ones.
    EXPECT_EQ(fair.out, file + ": word \"CAT\" can be read 2 times; besides its placement, at row 2, col 2 going Left\n" +
                            file + ": blocked word \"XYZ\" can be read at row 0, col 3 going Down\n");
    // A blocklist that cannot be read stops the command with status 2. Going on without the list
    // would let a mistyped path pass boards with blocked words.
    auto noList = Tool({"check", "--fair", "--blocklist", (dir_ / "none.txt").string(), file});
    EXPECT_EQ(noList.status, 2);
    EXPECT_EQ(noList.err, "check: cannot read the blocklist " + (dir_ / "none.txt").string() + " (give --blocklist FILE)\n");
}

}  // namespace
}  // namespace lg
