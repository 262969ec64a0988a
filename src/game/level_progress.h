#pragma once
// LevelProgress: which levels and categories the player has opened. It keeps the last completed
// level of each category (by save id) and the categories unlocked since launch, and answers the
// locking questions the menus ask. Plain values only: a category is its save id and level count.
#include <map>
#include <set>
#include <string>

namespace lg {

class LevelProgress {
public:
    /// Index of the last completed level, by category save id; no entry means none completed.
    std::map<std::string, int>& LastCompleted() { return lastCompleted_; }
    const std::map<std::string, int>& LastCompleted() const { return lastCompleted_; }
    /// Category save ids unlocked since launch.
    std::set<std::string>& Unlocked() { return unlocked_; }
    const std::set<std::string>& Unlocked() const { return unlocked_; }

    /// The first level and the one right after the last completed are playable, and every earlier
    /// one; lockingDisabled opens them all.
    bool IsLevelLocked(const std::string& saveId, int levelIndex, bool lockingDisabled) const;
    /// Every level up to the last completed index counts as completed, played or not.
    bool IsLevelCompleted(const std::string& saveId, int levelIndex) const;
    bool AllLevelsComplete(const std::string& saveId, int levelCount) const;
    /// The first level neither completed nor locked, or -1 when there is none.
    int NextLevelToPlay(const std::string& saveId, int levelCount, bool lockingDisabled) const;
    /// A category with a lock (coins or keys) stays locked until unlocked.
    bool IsCategoryLocked(const std::string& saveId, bool hasLock) const;

    /// Completing a level replaces the entry, even when the old one was higher.
    void CompleteLevel(const std::string& saveId, int levelIndex) { lastCompleted_[saveId] = levelIndex; }
    /// Opens the category after activeSaveId in the unlock chain; returns it, or empty at the end
    /// of the chain and for ids outside it.
    std::string UnlockNextAfter(const std::string& activeSaveId);
    /// The unlocked ids as one comma-separated list, and the other way (empty entries skipped).
    std::string UnlockedList() const;
    void UnlockFromList(const std::string& list);

    /// The server counter of a category raised for the device's own progress: counter n holds
    /// the levels completed in order, so it is at least last completed + 1.
    int CounterWithDeviceProgress(const std::string& saveId, int counter) const;
    /// A category counter after completing completedLevelIndex in table row `row`: one up when it
    /// had not got that far, never past the row's maximum.
    static int RaisedCounter(int counter, int completedLevelIndex, int row);

    /// "{saveId}_{levelIndex}"; level index -1 is the category's casual board.
    static std::string SaveKey(const std::string& saveId, int levelIndex);
    /// Row of saveId in the category table; 0 when it is not there.
    static int TableRowOrFirst(const std::string& saveId);

private:
    std::map<std::string, int> lastCompleted_;
    std::set<std::string> unlocked_;
};

}  // namespace lg
