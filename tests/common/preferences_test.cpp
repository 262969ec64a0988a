/*
 * Runs the settings store, Preferences, and the local analytics writer against real files in a
 * test::DataFolder. The folder has to exist before the first call, because the static Preferences
 * functions act on the store of the current data path. Setters change the store in memory, Save
 * writes it to preferences.json and Reload goes back to what that file holds, while
 * LocalAnalyticsProvider appends its events to analytics.jsonl. The failure cases damage the file,
 * exceed the size limit or lower the process's file size limit, then check both the log and the
 * bytes left on disk.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/analytics.h"
#include "engine/platform/preferences.h"
#include "persistence/data_folder.h"

namespace lg {
namespace {

// Both kinds of entry share one set of keys: HasKey finds either kind, and setting a key as the
// other kind replaces the entry instead of adding a second one.
TEST(PreferencesTest, StringAndIntegerEntries) {
    test::DataFolder data;
    EXPECT_FALSE(Preferences::HasKey("A"));
    EXPECT_EQ(Preferences::GetString("A", "def"), "def");
    EXPECT_EQ(Preferences::GetInt("A", 7), 7);
    Preferences::SetString("A", "text");
    Preferences::SetInt("B", -3);
    EXPECT_TRUE(Preferences::HasKey("A"));
    EXPECT_EQ(Preferences::GetString("A"), "text");
    EXPECT_EQ(Preferences::GetInt("B"), -3);
    // An entry of the other kind reads as the default.
    EXPECT_EQ(Preferences::GetInt("A", 9), 9);
    EXPECT_EQ(Preferences::GetString("B", "x"), "x");
    Preferences::SetInt("A", 1);  // replaces the string
    EXPECT_EQ(Preferences::GetInt("A"), 1);
    Preferences::DeleteKey("A");
    EXPECT_FALSE(Preferences::HasKey("A"));
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("B"));
}

TEST(PreferencesTest, OnlySaveWritesAndAReloadReadsItBack) {
    test::DataFolder data;
    Preferences::SetString("NAME", "a \"b\" \\ c");
    Preferences::SetInt("N", 42);
    EXPECT_FALSE(FileExists(Preferences::FilePath()));
    ASSERT_TRUE(Preferences::Save().ok());
    EXPECT_EQ(Preferences::FilePath(), data.File("preferences.json"));
    Preferences::SetInt("N", 43);  // not flushed: lost at the relaunch
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetString("NAME"), "a \"b\" \\ c");
    EXPECT_EQ(Preferences::GetInt("N"), 42);
}

TEST(PreferencesTest, EachDataFolderHasItsOwnStore) {
    test::DataFolder first;
    Preferences::SetInt("K", 1);
    // K is saved before the folder changes, so that its value can come back from the first
    // folder's file at the end.
    ASSERT_TRUE(Preferences::Save().ok());
    {
        test::DataFolder second;
        EXPECT_FALSE(Preferences::HasKey("K"));
    }
    // The second folder had taken over the data path, so the path is set back by hand before K is
    // read again.
    Application::SetPersistentDataPath(first.path());
    EXPECT_EQ(Preferences::GetInt("K"), 1);
}

TEST(PreferencesTest, TheVersionMovesWithEveryChangeAndNotWithReads) {
    test::DataFolder data;
    // This read comes before the starting version is taken, so that opening the store of this new
    // folder is not counted as a change made by the reads below.
    Preferences::GetInt("K");
    unsigned v = Preferences::Version();
    // Each call compares with the version seen at the previous call and then takes the new one as
    // its base, so every check covers just the statements since the last check.
    auto moved = [&v] {
        const bool m = Preferences::Version() != v;
        v = Preferences::Version();
        return m;
    };
    Preferences::GetInt("K");
    Preferences::GetString("S");
    Preferences::HasKey("K");
    EXPECT_FALSE(moved()) << "reads";
    Preferences::SetInt("K", 1);
    EXPECT_TRUE(moved()) << "SetInt";
    Preferences::SetString("S", "x");
    EXPECT_TRUE(moved()) << "SetString";
    Preferences::DeleteKey("S");
    EXPECT_TRUE(moved()) << "DeleteKey";
    Preferences::DeleteAll();
    EXPECT_TRUE(moved()) << "DeleteAll";
    // DeleteAll has emptied the store and nothing was saved, so the reload alters no entry. The
    // version must move all the same, or a caller that compares versions would miss a reload.
    Preferences::Reload();
    EXPECT_TRUE(moved()) << "Reload";
    {
        test::DataFolder other;
        // K is absent from both stores by now, so the returned value is the same. Only the version
        // tells a caller that the answer came from a different store.
        Preferences::GetInt("K");
        EXPECT_TRUE(moved()) << "another folder's store";
    }
}

TEST(PreferencesTest, FailedFlushKeepsTheOldFile) {
    test::DataFolder data;
    data.Write("preferences.json", R"({"K":1})");
    // The child reports by exit code: 10 the limit could not be set, 11 Save claimed success, 12
    // the error was not logged, 0 all as expected.
    int rc = test::RunInChild([&] {
        // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
        // write fail with an error that Save can report.
        signal(SIGXFSZ, SIG_IGN);
        // Four bytes is less than even the old file, {"K":1}, which has seven. The hard limit is
        // lowered too, and a process without privileges cannot raise it again.
        rlimit lim{4, 4};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        LogCapture log;
        Preferences::SetString("K", "a value longer than four bytes");
        if (Preferences::Save().ok()) return 11;
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error && l.message.rfind("[Preferences] Cannot save: ", 0) == 0) return 0;
        return 12;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(data.Read("preferences.json"), R"({"K":1})");
}

TEST(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    test::DataFolder data;
    data.Write("preferences.json", R"({"USER_NAME_KEY":"AN)");
    // The capture starts before the first Preferences call, because that call opens the store,
    // finds the JSON cut off inside a string and logs the result.
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("USER_NAME_KEY"));
    auto aside = data.FilesStartingWith("preferences.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(data.Read(aside[0]), R"({"USER_NAME_KEY":"AN)");
    EXPECT_TRUE(log.Has(LogLevel::Error, "[Preferences] Kept the unreadable file as " + data.File(aside[0])));
    // A later save writes a new preferences.json and must leave the copy with the damaged text as
    // it is.
    Preferences::SetString("USER_NAME_KEY", "NEW");
    ASSERT_TRUE(Preferences::Save().ok());
    EXPECT_EQ(data.Read(aside[0]), R"({"USER_NAME_KEY":"AN)");
}

TEST(PreferencesTest, AStoreLargerThanTheReaderTakesIsNeverWritten) {
    test::DataFolder data;
    Preferences::SetInt("MENU_MUSIC_KEY", 1);
    ASSERT_TRUE(Preferences::Save().ok());
    const std::string before = data.Read("preferences.json");
    LogCapture log;
    // The value alone is as long as the limit, so the key, the quotes and the braces take the file
    // over it.
    Preferences::SetString("USER_NAME_KEY", std::string(Preferences::kMaxFileBytes, 'W'));
    EXPECT_FALSE(Preferences::Save().ok());
    EXPECT_EQ(data.Read("preferences.json"), before) << "the next start still reads every setting";
    bool logged = false;
    for (const auto& l : log.Lines())
        logged |= l.level == LogLevel::Error && l.message.rfind("[Preferences] Cannot save: the settings would take ", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST(LocalAnalyticsTest, AppendsOneJsonLinePerEvent) {
    test::DataFolder data;
    LocalAnalyticsProvider local;
    local.StartSession("ABCDEFGHIJ0123456789");
    local.LogEvent("Pause", {{"PLAYER \"1\"", "App Pause SpinTime : Index(True)"}});
    const std::string text = data.Read("analytics.jsonl");
    EXPECT_EQ(text.find("ABCDEFGHIJ0123456789"), std::string::npos);  // the key stays out of the file
    std::vector<JsonNode> lines;
    std::size_t start = 0;
    // Only text that ends in a newline becomes a line, so an event written without its line end
    // would make the count below fall short of two.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1) {
        auto parsed = JsonNode::Parse(text.substr(start, nl - start));
        ASSERT_TRUE(parsed.ok()) << parsed.error();
        lines.push_back(*parsed);
    }
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"].AsString(), "session_start");
    EXPECT_EQ(lines[1]["event"].AsString(), "Pause");
    EXPECT_EQ(lines[1]["params"]["PLAYER \"1\""].AsString(), "App Pause SpinTime : Index(True)");
    EXPECT_GT(lines[1]["time"].AsInt64(), 0);
}


// A disk that fills up while an event is appended: the file is left as it was before the event,
// never with a torn last line, and none is left empty.
struct FullDiskCase {
    const char* name;
    const char* before;  // nullptr: no file yet
    rlim_t room;         // bytes the file may reach (RLIMIT_FSIZE), in place of a full disk
    const char* after;   // nullptr: no file
};

class LocalAnalyticsOnAFullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(LocalAnalyticsOnAFullDisk, LeavesNoEmptyFileNorATornLine) {
    const FullDiskCase& c = GetParam();
    test::DataFolder data;
    if (c.before) data.Write("analytics.jsonl", c.before);
    // In a child, so that the lowered limit stays there.
    const int rc = test::RunInChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered, and that is the one writes are held to. Under a finite
        // hard limit an unprivileged process gets an error here and the child returns 10.
        rlimit lim{c.room, RLIM_INFINITY};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        LogCapture log;
        LocalAnalyticsProvider local;
        local.LogEvent("level_completed", {{"category", "animals"}});
        // The empty check must come first, since back() on an empty list is undefined. The whole
        // "or" is the condition, so 11 means that no failure was logged last.
        return log.Lines().empty() || log.Lines().back().message.rfind("[Analytics] Cannot append to ", 0) != 0 ? 11 : 0;
    });
    EXPECT_EQ(rc, 0) << "the failure is logged";
    EXPECT_EQ(data.Read("analytics.jsonl"), c.after ? std::string(c.after) : std::string("<missing>"));
}

// In the last case the earlier line takes 26 bytes, so 14 bytes of the new event fit below the
// limit of 40 and have to be taken back. The third case expects a file that was already empty to
// be gone afterwards.
INSTANTIATE_TEST_SUITE_P(Files, LocalAnalyticsOnAFullDisk,
                         ::testing::Values(FullDiskCase{"NoFileAndNoRoom", nullptr, 0, nullptr},
                                           FullDiskCase{"NoFileAndRoomForPartOfALine", nullptr, 16, nullptr},
                                           FullDiskCase{"AnEmptyFileAndNoRoom", "", 0, nullptr},
                                           FullDiskCase{"EarlierLinesAndRoomForPartOfALine",
                                                        "{\"event\":\"session_start\"}\n", 40,
                                                        "{\"event\":\"session_start\"}\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lg
