/*
 * Answers every lock and completion question from one number per save id, the last completed
 * index, so levels count as done in order without gaps. A server counter is that index plus one,
 * and the two counter methods convert between them. Unlocked categories form a separate set, which
 * the list methods turn into text and back.
 */
#include "src/game/level_progress.h"

#include "src/game/category_table.h"

namespace lg {

bool LevelProgress::IsLevelLocked(const std::string& saveId, int levelIndex, bool lockingDisabled) const {
    if (levelIndex <= 0 || lockingDisabled) return false;
    auto it = lastCompleted_.find(saveId);
    if (it == lastCompleted_.end()) return true;
    // With last completed 2, level 3 is open (2 + 1 < 3 is false) and level 4 is locked.
    return it->second + 1 < levelIndex;
}

bool LevelProgress::IsLevelCompleted(const std::string& saveId, int levelIndex) const {
    auto it = lastCompleted_.find(saveId);
    return it != lastCompleted_.end() && it->second >= levelIndex;
}

bool LevelProgress::AllLevelsComplete(const std::string& saveId, int levelCount) const {
    auto it = lastCompleted_.find(saveId);
    return it != lastCompleted_.end() && it->second >= levelCount - 1;
}

int LevelProgress::NextLevelToPlay(const std::string& saveId, int levelCount, bool lockingDisabled) const {
    for (int i = 0; i < levelCount; ++i)
        if (!IsLevelCompleted(saveId, i) && !IsLevelLocked(saveId, i, lockingDisabled)) return i;
    return -1;
}

bool LevelProgress::IsCategoryLocked(const std::string& saveId, bool hasLock) const {
    return hasLock && unlocked_.count(saveId) == 0;
}

std::string LevelProgress::UnlockNextAfter(const std::string& activeSaveId) {
    std::string next = CategoryTable::NextInChain(activeSaveId);
    // An empty id marks the end of the chain and must stay out of the set, or it would end up in
    // the saved list.
    if (!next.empty()) unlocked_.insert(next);
    return next;
}

std::string LevelProgress::UnlockedList() const {
    std::string list;
    for (const std::string& saveId : unlocked_) list += (list.empty() ? "" : ",") + saveId;
    return list;
}

void LevelProgress::UnlockFromList(const std::string& list) {
    std::size_t at = 0;
    // Adds to the set without clearing it. "a,,b" gives a and b: at the second comma end equals
    // at, so nothing is inserted.
    while (at < list.size()) {
        std::size_t end = list.find(',', at);
        if (end == std::string::npos) end = list.size();
        if (end > at) unlocked_.insert(list.substr(at, end - at));
        at = end + 1;
    }
}

int LevelProgress::CounterWithDeviceProgress(const std::string& saveId, int counter) const {
    auto found = lastCompleted_.find(saveId);
    if (found == lastCompleted_.end() || found->second + 1 <= counter) return counter;
    return found->second + 1;
}

int LevelProgress::RaisedCounter(int counter, int completedLevelIndex, int row) {
    // Counter 3 covers indexes 0 to 2: completing index 2 again leaves it at 3, while index 5
    // raises it only to 4.
    if (counter - 1 < completedLevelIndex) ++counter;
    const int maximum = CategoryTable::CounterMaximum(row);
    return counter > maximum ? maximum : counter;
}

std::string LevelProgress::SaveKey(const std::string& saveId, int levelIndex) {
    return saveId + "_" + std::to_string(levelIndex);
}

int LevelProgress::TableRowOrFirst(const std::string& saveId) {
    const int row = CategoryTable::IndexOf(saveId);
    return row < 0 ? 0 : row;
}

}  // namespace lg
