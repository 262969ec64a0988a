// Files that are not files: a named pipe with no writer, a device that never ends (/dev/zero) and a
// folder, given to every reader of outside files. Each is refused at once, unread, without
// blocking, in little memory; the player's own files are kept aside like damaged ones (a device id
// too, which is then made anew). The figures are printed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/e2e_fixture.h"
#include "e2e/run_measured.h"
#include "engine/core/files.h"

namespace lg {
namespace {

using namespace testing_e2e;
namespace fs = std::filesystem;

const std::string kLevels = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-levels";

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's shadow memory and its held-back freed blocks raise a process's peak, so a
// sanitized build drops the memory bound below; the time and refusal checks still run.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

enum class Kind { Fifo, DevZero, Folder };
// Level, Check, Show and GenerateWords get the path on their command line; Save, Preferences and
// DeviceId stand for files the game finds by itself in its data folder.
enum class Reader { Level, Check, Show, GenerateWords, Save, Preferences, DeviceId };

// The name becomes the end of the gtest name, so it must be unique and hold only letters, digits
// and underscores, as in "Save_Fifo".
struct Case {
    std::string name;
    Reader reader;
    Kind kind;
};

// Null means the reader takes its path as an argument. The test branches on this twice, to place
// the thing and to pick what to expect, so a new reader of a data folder file needs a case here or
// it would be run as a generate command.
const char* DataFileOf(Reader r) {
    switch (r) {
        case Reader::Save: return "save.json";
        case Reader::Preferences: return "preferences.json";
        case Reader::DeviceId: return "device_id";
        default: return nullptr;
    }
}

class NonRegularFiles : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { dir_ = TempDir("lumigrid_nonregular_"); }
    // remove_all deletes a symbolic link itself and does not follow it, so the link to /dev/zero
    // goes and the device stays.
    void TearDown() override { fs::remove_all(dir_); }

    /// Makes the thing at path.
    void Make(const std::string& path, Kind kind) {
        switch (kind) {
            // Opening a pipe for reading normally waits for a writer, and none ever comes here, so
            // a reader that simply opened it would hang. ASSERT_EQ returns without a value, which
            // is why Make is void.
            case Kind::Fifo: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0) << path; break;
            // A link needs no special rights, unlike making a device node; the reader has to judge
            // what the link leads to.
            case Kind::DevZero: fs::create_symlink("/dev/zero", path); break;
            // The inner folder makes this one non-empty, so a plain remove of it would fail.
            case Kind::Folder: fs::create_directories(path + "/inner"); break;
        }
    }

    std::vector<std::string> Game(const std::string& data) const {
        return {kProgram, "--data-dir", data, "--offscreen", "--mute", "--frames", "3", "--screenshot", dir_ + "/s.png"};
    }

    std::string dir_;
};

TEST_P(NonRegularFiles, AreRefusedAtOnceUnreadAndWithoutBlocking) {
    const Case& c = GetParam();
    const std::string target = dir_ + "/input";
    std::vector<std::string> args;
    const std::string data = dir_ + "/data";
    fs::create_directories(data);
    // The thing must lie in the data folder before the game starts, since no argument names it.
    if (const char* file = DataFileOf(c.reader)) {
        Make(data + "/" + file, c.kind);
        args = Game(data);
    } else {
        Make(target, c.kind);
        switch (c.reader) {
            case Reader::Level:
                args = Game(data);
                args.push_back("--level");
                args.push_back(target);
                break;
            case Reader::Check: args = {kLevels, "check", target}; break;
            case Reader::Show: args = {kLevels, "show", target}; break;
            // Only GenerateWords gets here: the data file readers took the other branch.
            default:
                args = {kLevels, "generate", "--words", target, "--rows", "5", "--cols", "5", "--words-per-board", "3",
                        "--count", "1", "--seed", "1", "--out", dir_ + "/out"};
        }
    }
    const Measured m = RunMeasured(args, dir_ + "/out.txt");
    std::printf("[non-regular] %-24s %5.2f s, peak %6.1f MB\n", c.name.c_str(), m.seconds, m.peakKb / 1024.0);
    ASSERT_TRUE(m.exited) << "killed: it blocked or read on\n" << m.output.substr(0, 2000);
    EXPECT_LT(m.seconds, 30.0) << m.output.substr(0, 2000);
    if (!kSanitized) {
        // Collecting /dev/zero in memory would grow without end, so a bounded peak shows the input
        // was not read in.
        EXPECT_LT(m.peakKb / 1024.0, 160.0);
    }
    EXPECT_NE(m.output.find("not a regular file"), std::string::npos) << m.output.substr(0, 2000);

    if (const char* file = DataFileOf(c.reader)) {
        EXPECT_EQ(m.status, 0) << m.output.substr(0, 2000);
        // Kept aside means renamed within the data folder. rfind from position 0 is a prefix test:
        // "save.json.corrupt-1" counts, "save.json" does not.
        bool aside = false;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename().string().rfind(std::string(file) + ".corrupt-", 0) == 0) aside = true;
        EXPECT_TRUE(aside) << file << " was not kept aside\n" << m.output.substr(0, 2000);
        if (c.reader == Reader::DeviceId) {
            auto id = ReadTextFile(data + "/device_id", 1024);
            ASSERT_TRUE(id.ok()) << id.error();
            // 32 characters of id plus the newline.
            EXPECT_EQ(id->size(), 33u) << "a new id and its line end";
        }
    } else if (c.reader == Reader::Level) {
        // A refused level does not fail the game, which still draws its frames and exits with 0;
        // the lumigrid-levels commands must report failure in their status.
        EXPECT_EQ(m.status, 0);
    } else {
        EXPECT_NE(m.status, 0);
    }
}

// Crosses 7 readers with 3 kinds and leaves out one pair: 21 - 1 = 20 cases.
std::vector<Case> Cases() {
    std::vector<Case> out;
    const std::pair<Reader, const char*> readers[] = {
        {Reader::Level, "Level"}, {Reader::Check, "Check"},       {Reader::Show, "Show"},
        {Reader::GenerateWords, "GenerateWords"}, {Reader::Save, "Save"}, {Reader::Preferences, "Preferences"},
        {Reader::DeviceId, "DeviceId"}};
    const std::pair<Kind, const char*> kinds[] = {{Kind::Fifo, "Fifo"}, {Kind::DevZero, "DevZero"}, {Kind::Folder, "Folder"}};
    for (const auto& [reader, rname] : readers)
        for (const auto& [kind, kname] : kinds) {
            // A folder given to check is a folder of levels to check, not a refused file.
            if (reader == Reader::Check && kind == Kind::Folder) continue;
            out.push_back({std::string(rname) + "_" + kname, reader, kind});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Readers, NonRegularFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) { return i.param.name; });

}  // namespace
}  // namespace lg
