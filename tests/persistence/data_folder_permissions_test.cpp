// The data folder holds the player's device id (their only login), progress and settings: it and
// every file the game writes in it are the owner's alone, and a folder an older version left
// readable is tightened on start-up.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "persistence/data_folder.h"
#include "src/persistence/save_manager.h"

namespace lg {
namespace {

// Uses lstat, so a link reports its own mode and not its target's. Real results are masked to at
// most 0777, so 01000 equals none of them and a missing file fails the comparison.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return 01000;  // no such file
    return st.st_mode & 0777;
}

TEST(DataFolderPermissionsTest, NewFolderAndEveryFileTheGameWritesAreTheOwnersOnly) {
    test::DataFolder base;
    // Neither "fresh" nor "lumigrid" exists yet, so the nested folder has to be created on the
    // way, with the right mode.
    const std::string dir = base.File("fresh/lumigrid");
    Application::SetPersistentDataPath(dir);
    EXPECT_EQ(Application::persistentDataPath(), dir);
    EXPECT_EQ(ModeOf(dir), 0700u);

    // Called for its side effect: it leaves the device_id file that the loop below checks.
    Application::deviceUniqueIdentifier();
    Preferences::Reload();
    Preferences::SetInt("K", 1);
    ASSERT_TRUE(Preferences::Save().ok());
    {
        // The inner scope ends the engine while the path still points at dir, so anything its
        // teardown writes lands there too.
        Engine engine;
        SaveManager& saves = engine.CreateObject("SaveManager").AddComponent<SaveManager>();
        ASSERT_TRUE(saves.Save().ok());
    }
    for (const char* name : {"device_id", "preferences.json", "save.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ModeOf(dir + "/" + name), 0600u);
    }
    // The path and the preferences are static state, so both are turned away from the nested
    // folder before the test ends.
    Application::SetPersistentDataPath(base.path());
    Preferences::Reload();
}

TEST(DataFolderPermissionsTest, AnOpenFolderIsTightenedOnStartUp) {
    test::DataFolder base;
    const std::string dir = base.File("old");
    const std::string outside = base.File("outside.txt");
    ASSERT_TRUE(MakeDirectories(dir));
    for (const char* name : {"device_id", "save.json", "preferences.json", "server.sqlite"})
        ASSERT_TRUE(WriteFileAtomic(dir + "/" + name, "x", 0644).ok());
    ASSERT_TRUE(WriteFileAtomic(outside, "x", 0644).ok());
    // The link sits among the files to be tightened; a chmod that followed it would change
    // outside.txt.
    std::filesystem::create_symlink(outside, dir + "/link");
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir + "/save.json").c_str(), 0666);

    // The folder was filled before the path was set, as on a start over existing data. The new
    // modes must be in place once persistentDataPath returns.
    Application::SetPersistentDataPath(dir);
    Application::persistentDataPath();
    EXPECT_EQ(ModeOf(dir), 0700u);
    for (const char* name : {"device_id", "save.json", "preferences.json", "server.sqlite"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ModeOf(dir + "/" + name), 0600u);
    }
    EXPECT_EQ(ModeOf(outside), 0644u) << "a link's target outside the folder is not touched";
    Application::SetPersistentDataPath(base.path());
}

}  // namespace
}  // namespace lg
