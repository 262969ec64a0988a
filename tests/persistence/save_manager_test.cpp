/*
 * Saves real files through the save manager and compares the exact bytes, so key order and compact
 * form are part of what is checked. Registered saveables hand over JSON records, the manager joins
 * them into one object keyed by save id, and the tests read save.json back from a data folder.
 * Loading goes the other way: the file is parsed at the first load that finds it, and later loads
 * use that tree. Write faults and kills are staged in child processes, so their limits, lost
 * privileges and death never reach the test process.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "persistence/data_folder.h"
#include "src/persistence/save_manager.h"
#include "src/persistence/save_writer.h"
#include "case_names.h"

namespace lg {
namespace {

// A saveable manager whose record is whatever the test puts in it.
class RecordHolder : public Component, public ISaveable {
public:
    RecordHolder(std::string id, JsonNode rec) : record(std::move(rec)), id_(std::move(id)) {}
    std::string SaveId() const override { return id_; }
    JsonNode Save() override { return record; }

    // Save() returns whatever this holds at that moment, so a test may change it after registering
    // and the next save picks it up.
    JsonNode record;

private:
    std::string id_;
};

// The parse result is dereferenced unchecked, so the text has to be valid JSON.
JsonNode Rec(std::string_view text) { return *JsonNode::Parse(text); }

class SaveManagerTest : public ::testing::Test {
protected:
    // Registers a saveable the way every manager does when it is created: register, then load.
    RecordHolder& AddSaveable(const std::string& id, std::string_view record = "{}") {
        // The id serves as both object name and save id. Calling this twice with one id makes two
        // saveables, which the duplicate test relies on.
        auto& h = engine.CreateObject(id).AddComponent<RecordHolder>(id, Rec(record));
        saves().Register(h);
        // Only stored, never put into h.record: a test that wants the loaded state saved again
        // must assign it itself. A second call with the same id replaces the entry.
        loaded[id] = saves().LoadSave(h);
        return h;
    }
    // Dereferences the singleton, so a manager must already exist; in the fixture the member below
    // provides it.
    SaveManager& saves() { return *SaveManager::Instance(); }

    // Declared first so that it is destroyed last: the engine's teardown can still save, and the
    // folder has to be there for it.
    test::DataFolder data;
    Engine engine;
    // Its initialiser uses the engine, so it must stay declared below it. The engine owns the
    // component; this is only a reference.
    SaveManager& manager = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
    std::map<std::string, std::optional<JsonNode>> loaded;
};

TEST_F(SaveManagerTest, FourRecordsInRegistrationOrder) {
    AddSaveable("game_manager", R"({"coins":5})");
    AddSaveable("theme_manager", R"({"theme":1})");
    AddSaveable("sound_manager", R"({"sound":true})");
    AddSaveable("mobile_ads_manager", R"({"consent":"x"})");
    ASSERT_TRUE(manager.Save().ok());
    // Comparing raw text pins the order of the records too, which follows the AddSaveable calls
    // above.
    EXPECT_EQ(data.Read("save.json"),
              R"({"game_manager":{"coins":5},"theme_manager":{"theme":1},"sound_manager":{"sound":true},)"
              R"("mobile_ads_manager":{"consent":"x"}})");
    EXPECT_EQ((*JsonNode::Parse(data.Read("save.json"))).Keys(),
              (std::vector<std::string>{"game_manager", "theme_manager", "sound_manager", "mobile_ads_manager"}));
}

TEST_F(SaveManagerTest, CompactFormOfEveryValueKind) {
    // Covers empty containers, a negative number, the largest 32-bit int and nested arrays. The
    // text is parsed and written again, and must come back character for character inside
    // {"r":...}.
    AddSaveable("r", R"({"list":[],"map":{},"n":-42,"big":2147483647,"yes":true,"no":false,"c":"A",)"
                     R"("nest":[{"k":[1,[2]]}]})");
    ASSERT_TRUE(manager.Save().ok());
    EXPECT_EQ(data.Read("save.json"),
              R"({"r":{"list":[],"map":{},"n":-42,"big":2147483647,"yes":true,"no":false,"c":"A","nest":[{"k":[1,[2]]}]}})");
}

struct QuoteCase {
    std::string text;
    std::string written;
};

TEST(SaveWriterTest, StringsAreEscapedOnlyWhereJsonNeedsIt) {
    // The NUL case passes its length, 6, because a plain literal would end at the NUL. Each byte
    // that is not valid UTF-8 turns into one U+FFFD (EF BF BD), so the cut-off E2 82 gives two.
    // "bad\xFF" and "byte" are separate literals because the b would otherwise be read as another
    // hex digit.
    const std::vector<QuoteCase> cases = {
        {"CAT", R"("CAT")"},
        {"ICE CREAM", R"("ICE CREAM")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
        {std::string("nul\0x\x1f", 6), R"("nul\u0000x\u001f")"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"bad\xFF" "byte", "\"bad\xEF\xBF\xBD" "byte\""},
        {"cut\xE2\x82", "\"cut\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"slash/ok", R"("slash/ok")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        std::string out;
        SaveWriter::WriteString(c.text, out);
        EXPECT_EQ(out, c.written);
        // Only that the output parses is checked here. For the two broken UTF-8 cases the parsed
        // string could not equal the input, since its bad bytes were replaced.
        auto back = JsonNode::Parse(out);
        ASSERT_TRUE(back.ok()) << back.error();
    }
}

TEST(SaveWriterTest, KeysAreEscapedToo) {
    JsonNode n = JsonNode::Object();
    n.Set("a\"b", 1);
    EXPECT_EQ(SaveWriter::Write(n), R"({"a\"b":1})");
}

TEST_F(SaveManagerTest, QuoteAndBackslashSurviveSaveAndReload) {
    const std::string tricky = "a \"quoted\" word \\ and C:\\path";
    JsonNode rec = JsonNode::Object();
    rec.Set("word", tricky);
    // The same text serves as key and as value, so both ways through the writer and the parser are
    // covered.
    rec.Set(tricky, JsonNode::Array().Append(tricky));
    AddSaveable("game_manager").record = rec;
    ASSERT_TRUE(manager.Save().ok());

    // Next launch.
    Engine next;
    // The fixture's manager is still alive, so the test calls m2 directly instead of going through
    // Instance(). m2 has loaded nothing yet and has to read the file just written.
    auto& m2 = next.CreateObject("SaveManager").AddComponent<SaveManager>();
    auto back = m2.LoadSave("game_manager");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ((*back)["word"].AsString(), tricky);
    EXPECT_EQ((*back)[tricky][0].AsString(), tricky);
}

TEST_F(SaveManagerTest, RecordOfAnUnregisteredIdIsNotWrittenBack) {
    // Written after the manager was made but before the first load, which is early enough because
    // the file is read on demand.
    data.Write("save.json", R"({"retired_manager":{"x":1},"game_manager":{"keys":3}})");
    auto& gm = AddSaveable("game_manager");
    ASSERT_TRUE(loaded["game_manager"].has_value());
    // Hands the loaded record back as the current state. Only registered saveables are asked for
    // records, so retired_manager drops out of the new file.
    gm.record = *loaded["game_manager"];
    ASSERT_TRUE(manager.Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":3}})");
}

TEST_F(SaveManagerTest, MissingIdIsNoneWithOrWithoutAFile) {
    EXPECT_FALSE(manager.LoadSave("game_manager").has_value());
    // A missing file is not remembered as an empty save. That is why the LoadSave calls after the
    // write below can still find the new file.
    EXPECT_FALSE(manager.loadedSave().has_value());
    data.Write("save.json", R"({"theme_manager":{}})");
    EXPECT_FALSE(manager.LoadSave("game_manager").has_value());
    // An empty record {} counts as present; only an absent id gives none.
    EXPECT_TRUE(manager.LoadSave("theme_manager").has_value());
}

TEST_F(SaveManagerTest, LateRegistrantReadsTheSameParsedTree) {
    data.Write("save.json", R"({"game_manager":{"keys":1},"sound_manager":{"music":false}})");
    AddSaveable("game_manager");
    ASSERT_TRUE(loaded["game_manager"].has_value());
    // The file changes on disk; this launch keeps what it read first.
    data.Write("save.json", R"({"sound_manager":{"music":true}})");
    AddSaveable("sound_manager");
    ASSERT_TRUE(loaded["sound_manager"].has_value());
    // The first file says false and the changed one true, so false shows that the late registrant
    // got the tree from the first load.
    EXPECT_FALSE((*loaded["sound_manager"])["music"].AsBool(true));
}

TEST_F(SaveManagerTest, StartLogsTheFilePath) {
    // Captures before the first step, because the path is logged when the manager starts, not when
    // it is created.
    LogCapture log;
    engine.Step(0.016f);
    EXPECT_TRUE(log.Has(LogLevel::Info, "Save file path: " + data.path() + "/save.json"));
    EXPECT_EQ(manager.SaveFilePath(), data.path() + "/save.json");
}

TEST_F(SaveManagerTest, PausingTwiceWritesTwiceTheSameText) {
    AddSaveable("game_manager", R"({"keys":2})");
    engine.Step(0.016f);
    engine.SendApplicationPause(true);
    const std::string first = data.Read("save.json");
    EXPECT_EQ(first, R"({"game_manager":{"keys":2}})");
    // With the file gone, the second pause has to write it anew. A save skipped because nothing
    // had changed would leave it missing.
    std::filesystem::remove(data.File("save.json"));
    engine.SendApplicationPause(true);
    EXPECT_EQ(data.Read("save.json"), first);
}

TEST_F(SaveManagerTest, ResumingWritesNothing) {
    AddSaveable("game_manager");
    engine.SendApplicationPause(false);
    // Also shows that registering and loading do not create the file by themselves.
    EXPECT_FALSE(FileExists(data.File("save.json")));
}

// Uses no fixture, because the engine has to be gone before the file is read.
TEST(SaveManagerLifecycleTest, QuittingWritesTheFile) {
    test::DataFolder data;
    {
        Engine engine;
        engine.CreateObject("SaveManager").AddComponent<SaveManager>();
        auto& gm = engine.CreateObject("gm").AddComponent<RecordHolder>("game_manager", Rec(R"({"keys":9})"));
        SaveManager::Instance()->Register(gm);
        engine.Step(0.016f);
        engine.SendApplicationQuit();
    }  // the engine tears the scene down, the save manager with it
    // Read after both the quit and the teardown, so the record must also survive a save made while
    // the scene is being destroyed.
    EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":9}})");
}

TEST_F(SaveManagerTest, DuplicateIdsWriteNothing) {
    data.Write("save.json", R"({"old":1})");
    AddSaveable("game_manager");
    // Registering a second holder of the id is accepted; it is Save() that finds the clash and
    // refuses.
    AddSaveable("game_manager");
    LogCapture log;
    EXPECT_FALSE(manager.Save().ok());
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SaveManager] Duplicate save id game_manager, nothing saved"));
    // One clash stops the whole save, not just the two records, and the file from before stays as
    // it was.
    EXPECT_EQ(data.Read("save.json"), R"({"old":1})");
}

TEST_F(SaveManagerTest, DestroyedSaveableIsSkipped) {
    AddSaveable("game_manager", R"({"keys":1})");
    auto& gone = AddSaveable("theme_manager");
    GameObject::Destroy(&gone.gameObject());
    // Gives the engine a frame to remove the object before the save. gone must not be used after
    // this.
    engine.Step(0.016f);
    ASSERT_TRUE(manager.Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":1}})");
}

TEST_F(SaveManagerTest, SecondManagerNeverOverwritesTheFile) {
    AddSaveable("game_manager", R"({"keys":1})");
    ASSERT_TRUE(manager.Save().ok());
    LogCapture log;
    auto& stray = engine.CreateObject("SaveManager2").AddComponent<SaveManager>();
    // The stray manager has no saveables, so any save it made on its way out would replace the
    // record with an empty object.
    GameObject::Destroy(&stray.gameObject());
    engine.Step(0.016f);
    EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":1}})");
}

// A write that cannot complete must leave the previous file whole.
enum class WriteFault { ReadOnlyFolder, DiskFull };

// Every TEST_P of this suite runs once for each fault.
class FailedWriteTest : public ::testing::TestWithParam<WriteFault> {};

TEST_P(FailedWriteTest, KeepsThePreviousFile) {
    test::DataFolder data;
    const std::string old = R"({"game_manager":{"keys":1}})";
    data.Write("save.json", old);
    std::filesystem::permissions(std::filesystem::path(data.path()).parent_path() / std::filesystem::path(data.path()).filename(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                     std::filesystem::perms::group_exec);
    // The child answers through its exit code: 0 is success, 10 a fault that could not be set up,
    // 11 a save that wrongly succeeded, and 12 a missing error line.
    const WriteFault fault = GetParam();
    // In a child, so that dropping privileges or lowering the file size limit stays there.
    int rc = test::RunInChild([&] {
        if (fault == WriteFault::ReadOnlyFolder) {
            // Mode 0555 allows reading and entering but no new files. Below, the group ids are
            // dropped before the user ids, because a process that is no longer root may not change
            // its groups. The mode stays on disk after the child ends, so the parent resets it.
            chmod(data.path().c_str(), 0555);
            // root ignores folder permissions; write as an ordinary user instead
            if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
                return 10;
        } else {
            // Writing past the limit raises SIGXFSZ, which kills the process by default. Ignored,
            // the write fails with an error instead, which is what the manager has to handle.
            signal(SIGXFSZ, SIG_IGN);
            // Sixteen bytes hold no more than {"game_manager": so the new text can never fit, and
            // a file written in place would be left cut there.
            rlimit lim{16, 16};
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        }
        LogCapture log;  // outlives the engine: its teardown saves (and fails) once more
        Engine engine;
        auto& m = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
        auto& gm = engine.CreateObject("gm").AddComponent<RecordHolder>(
            "game_manager", Rec(R"({"keys":2,"padding":"well past sixteen bytes"})"));
        m.Register(gm);
        if (m.Save().ok()) return 11;
        // rfind with position 0 tests only the start of the message, because the text after the
        // prefix depends on the fault.
        for (const auto& l : log.Lines())
            if (l.level == LogLevel::Error && l.message.rfind("[SaveManager] Cannot write the save file: ", 0) == 0)
                return 0;
        return 12;
    });
    EXPECT_EQ(rc, 0);
    // Restores write permission, which is needed to remove the folder's contents.
    chmod(data.path().c_str(), 0700);
    EXPECT_EQ(data.Read("save.json"), old);
    // A failed save must also remove its own temporary file.
    EXPECT_TRUE(data.FilesStartingWith(".save.json.tmp").empty());
}

TEST_P(FailedWriteTest, IsToldToThePlayerOnceAndTriedAgainUntilItSucceeds) {
    test::DataFolder data;
    std::filesystem::permissions(data.path(), std::filesystem::perms::owner_all | std::filesystem::perms::others_exec |
                                                  std::filesystem::perms::group_exec);
    const WriteFault fault = GetParam();
    int rc = test::RunInChild([&] {
        if (fault == WriteFault::ReadOnlyFolder) {
            chmod(data.path().c_str(), 0555);
            if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
                return 10;
        } else {
            signal(SIGXFSZ, SIG_IGN);
            // A process may raise its soft limit up to the hard one without privileges, so the
            // hard limit stays unlimited.
            rlimit lim{16, RLIM_INFINITY};  // the soft limit alone, so the disk can be "freed" below
            if (setrlimit(RLIMIT_FSIZE, &lim) != 0) return 10;
        }
        LogCapture log;
        Engine engine;
        auto& m = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
        auto& gm = engine.CreateObject("gm").AddComponent<RecordHolder>(
            "game_manager", Rec(R"({"keys":2,"padding":"well past sixteen bytes"})"));
        m.Register(gm);
        std::vector<std::string> told;
        // The callback writes to told, which is destroyed before the engine. It is therefore
        // cleared before the return below, as the teardown saves again and could call it.
        m.onSaveFailing = [&told](const std::string& message) { told.push_back(message); };
        engine.Step(0.016f);
        // Both saves run, since || goes on to the second only when the first has failed. Two
        // failures must still give one message to the player.
        if (m.Save().ok() || m.Save().ok()) return 11;
        const std::string expected = fault == WriteFault::ReadOnlyFolder
                                         ? "Progress cannot be saved:\nthe data folder is read-only."
                                         : "Progress cannot be saved:\nthe disk is full.";
        if (told != std::vector<std::string>{expected}) return 12;
        // The retry runs on the game's clock.
        auto failures = [&log] {
            // Adds 1 for each line that begins with the prefix, so it counts attempts that failed,
            // not messages shown.
            int n = 0;
            for (const auto& l : log.Lines()) n += l.message.rfind("[SaveManager] Cannot write the save file: ", 0) == 0;
            return n;
        };
        const int before = failures();
        // Passes 31 seconds of game time without waiting for them. Exactly one more failure is
        // expected: none would mean no retry, more would mean retrying too often.
        for (int i = 0; i < 31; ++i) engine.Step(1.0f);
        if (failures() != before + 1) return 13;
        if (told.size() != 1) return 14;
        // Only this fault is lifted; the folder stays read-only to the end, so that case has no
        // recovery to check.
        if (fault == WriteFault::DiskFull) {
            rlimit room{RLIM_INFINITY, RLIM_INFINITY};
            if (setrlimit(RLIMIT_FSIZE, &room) != 0) return 15;
            // Nobody calls Save() here: the timed retry alone has to write the file, clear
            // failing() and log the recovery.
            for (int i = 0; i < 31; ++i) engine.Step(1.0f);
            if (m.failing() || !log.Has(LogLevel::Info, "[SaveManager] The save file is written again")) return 16;
        }
        m.onSaveFailing = nullptr;
        return 0;
    });
    EXPECT_EQ(rc, 0);
    chmod(data.path().c_str(), 0700);
    EXPECT_TRUE(data.FilesStartingWith(".save.json.tmp").empty()) << "no partial file is left";
    // The parent looks at the disk itself. After recovery the full record is there, while the
    // read-only folder never got a file.
    if (GetParam() == WriteFault::DiskFull) {
        EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":2,"padding":"well past sixteen bytes"}})");
    } else {
        EXPECT_EQ(data.Read("save.json"), "<missing>") << "no empty file is left";
    }
}

// The lambda gives each fault a readable test name; gtest needs these to be unique and without
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, FailedWriteTest, ::testing::Values(WriteFault::ReadOnlyFolder, WriteFault::DiskFull),
                         [](const auto& info) {
                             return info.param == WriteFault::ReadOnlyFolder ? std::string("ReadOnlyFolder")
                                                                             : std::string("DiskFull");
                         });

// A file that exists but cannot be read back is moved aside and the launch starts from defaults.
class DamagedFileTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedFileTest, IsKeptAsideAndTreatedAsAbsent) {
    test::DataFolder data;
    data.Write("save.json", GetParam());
    Engine engine;
    LogCapture log;
    auto& m = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
    auto& gm = engine.CreateObject("gm").AddComponent<RecordHolder>("game_manager", Rec(R"({"keys":4})"));
    m.Register(gm);
    EXPECT_FALSE(m.LoadSave(gm).has_value());
    // A second load must not find the damage again, so the error count checked next still covers a
    // single report.
    EXPECT_FALSE(m.LoadSave("theme_manager").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error), 2);  // one report of the damage, one of where it went
    EXPECT_TRUE(log.Contains("[SaveManager] Save file is damaged, starting without it: "));

    auto aside = data.FilesStartingWith("save.json.corrupt-");
    // An ASSERT, because aside[0] is used from here on.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(log.Has(LogLevel::Error, "[SaveManager] Damaged save file kept as " + data.File(aside[0])));
    EXPECT_EQ(data.Read(aside[0]), GetParam());
    EXPECT_FALSE(FileExists(data.File("save.json")));

    // Saving works again after the damage, and the copy set aside keeps its bytes.
    ASSERT_TRUE(m.Save().ok());
    EXPECT_EQ(data.Read("save.json"), R"({"game_manager":{"keys":4}})");
    EXPECT_EQ(data.Read(aside[0]), GetParam());
}

// The cases are a record cut off midway, an empty file, valid JSON whose top is an array, control
// bytes, and extreme nesting. The array shows that parsing without error is not enough: the top
// must be an object.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedFileTest,
                         ::testing::Values(std::string(R"({"game_manager":{"saved_boards":[{"key":"ani)"), std::string(""),
                                           std::string("[1,2]"), std::string("\x01\x02garbage"),
                                           // A saved board nested past any real record: refused at parse time.
                                           std::string(R"({"game_manager":{"saved_boards":[{"key":"a","board":{"words":)") +
                                               std::string(50000, '[') + std::string(50000, ']') + "}}]}}"),
                         case_names::ByPrintedValue());

TEST(DamagedFileAsideTest, AnEarlierCopyIsNeverReplaced) {
    test::DataFolder data;
    data.Write("save.json", "first{");
    ASSERT_TRUE(KeepCorruptFileAside(data.File("save.json")).ok());
    data.Write("save.json", "second{");
    // Comes right after the first call, so the two names must differ even when hardly any time has
    // passed.
    auto second = KeepCorruptFileAside(data.File("save.json"));
    ASSERT_TRUE(second.ok());
    auto aside = data.FilesStartingWith("save.json.corrupt-");
    ASSERT_EQ(aside.size(), 2u);
    // Compared as a set, so it does not matter which copy got which name.
    std::set<std::string> contents;
    for (auto& a : aside) contents.insert(data.Read(a));
    EXPECT_EQ(contents, (std::set<std::string>{"first{", "second{"}));
}

// A process killed at any moment of a save leaves the old file or the new one, never a torn one.
TEST(SaveManagerCrashTest, KilledMidSaveAlwaysLeavesAReadableFile) {
    // All rounds share this folder, so later children replace the file of earlier ones and find
    // their leftover temporaries.
    test::DataFolder data;
    // The fixed seed repeats the same delays on every run; where a kill lands still depends on
    // scheduling.
    std::mt19937 rng(12345);
    const int kRounds = 40;
    int sawFile = 0;
    for (int round = 0; round < kRounds; ++round) {
        // The child tells when its first save is on disk, so a slow start on a loaded machine is not
        // mistaken for a kill before any save: the kill then lands among the saves that follow.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t pid = fork();
        if (pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test run that died
            close(ready[0]);
            Log::SetStderrEnabled(false);
            Engine engine;
            auto& m = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
            JsonNode boards = JsonNode::Array();
            // 400 strings of 52 letters make about 22 KB of text, which gives a kill more time to
            // land inside a write.
            for (int i = 0; i < 400; ++i) boards.Append("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVWXYZ");
            JsonNode rec = JsonNode::Object();
            rec.Set("saved_boards", boards);
            auto& gm = engine.CreateObject("gm").AddComponent<RecordHolder>("game_manager", rec);
            m.Register(gm);
            // Has no exit, so the child never returns into the test code; only the kill ends it.
            for (int n = 0;; ++n) {
                gm.record.Set("n", n);
                m.Save();
                if (n == 0) {
                    (void)!write(ready[1], "s", 1);
                    close(ready[1]);
                }
            }
        }
        // With the parent's write end closed, a child that dies early hangs up the pipe and poll
        // returns at once instead of waiting out the minute.
        close(ready[1]);
        pollfd waitReady{ready[0], POLLIN, 0};
        const int saved = poll(&waitReady, 1, 60000);
        close(ready[0]);
        // Covers the timeout (0) as well as an error (-1). The child is killed and reaped before
        // the test gives up.
        if (saved != 1) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            FAIL() << "round " << round << ": no first save within a minute";
        }
        // Up to 30 ms, in microseconds.
        usleep(std::uniform_int_distribution<int>(0, 30000)(rng));
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so nothing writes while the file is checked, and
        // leaves no zombie.
        waitpid(pid, nullptr, 0);
        if (!FileExists(data.File("save.json"))) continue;
        ++sawFile;
        auto parsed = JsonNode::Parse(data.Read("save.json"));
        ASSERT_TRUE(parsed.ok()) << "round " << round << ": " << parsed.error();
        // A full count shows that the whole record arrived, beyond the text being parseable.
        EXPECT_EQ((*parsed)["game_manager"]["saved_boards"].Count(), 400);
    }
    // More than 20 of the 40 rounds must have found a file; otherwise the checks above would have
    // been skipped too often to prove anything.
    EXPECT_GT(sawFile, kRounds / 2);

    // The next launch clears the temporaries the killed saves left behind.
    Engine engine;
    engine.CreateObject("SaveManager").AddComponent<SaveManager>();
    engine.Step(0.016f);
    EXPECT_TRUE(data.FilesStartingWith(".save.json.tmp-").empty());
    // The clean-up must take only the temporaries, not the save itself.
    EXPECT_TRUE(FileExists(data.File("save.json")));
}

}  // namespace
}  // namespace lg
