#pragma once
// The save file: one JSON object under the data folder holding the record of every registered
// saveable by its save id. Read once per launch on the first load; written when the app goes to the
// background and when this manager is destroyed (the app quits).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "engine/core/result.h"
#include "src/persistence/i_saveable.h"
#include "src/support/singleton_component.h"

namespace lg {

struct RefBlock;

/// Collects the records of all saveables into the save file and hands each its record back.
class SaveManager : public SingletonComponent<SaveManager> {
public:
    /// Appends saveable to the saveables in registration order (no duplicate check). The saveable
    /// must outlive its registration or be an engine Object (a destroyed one is skipped at save).
    void Register(ISaveable& saveable);

    /// The record stored under saveable.SaveId(), or nullopt.
    std::optional<JsonNode> LoadSave(const ISaveable& saveable);
    /// The record stored under saveId, or nullopt (no file, an unreadable file, or no such key).
    std::optional<JsonNode> LoadSave(std::string_view saveId);

    /// Writes the save file from all registered saveables. Fails (and writes nothing, keeping the
    /// previous file) on a duplicate save id or a failed write; the error is also logged.
    Status Save();

    /// Told once when saving starts to fail, with a line for the player saying why ("Progress
    /// cannot be saved: the disk is full."); the game shows it. Told again only after a save has
    /// succeeded since.
    std::function<void(const std::string& message)> onSaveFailing;
    /// While saving fails it is tried again this often (seconds), until a save succeeds.
    static constexpr float kRetrySeconds = 30.0f;
    /// Whether the save file could be written now, without writing it (a file is made and removed
    /// beside it): the game asks before anything is played when it must play on what the device
    /// keeps. A failure is told and retried as a failed save is.
    Status CheckWritable();
    /// The line for the player for a failed write's errno.
    static std::string FailureMessage(int errorCode);
    /// True while the last save failed.
    bool failing() const { return failing_; }

    /// Largest save file read; a larger one is treated as damaged. Many saved boards fit in it.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    /// Most JSON values read from it, which bounds the memory of the parsed tree.
    static constexpr std::size_t kMaxValues = 1u << 19;

    /// The data folder followed by "/save.json".
    std::string SaveFilePath() const;

    /// Registered saveables in registration order.
    std::vector<ISaveable*> saveables() const;
    /// The parsed save file, once a load has read it.
    const std::optional<JsonNode>& loadedSave() const { return loadedSave_; }

    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    struct Entry {
        ISaveable* saveable;
        std::shared_ptr<RefBlock> life;  // empty when the saveable is not an engine Object
    };
    void ReadFileOnce();
    void SaveFailed(int errorCode);
    bool failing_ = false;
    void RemoveStaleTemporaries();

    std::vector<Entry> saveables_;
    std::optional<JsonNode> loadedSave_;
    bool fileHandled_ = false;  // a file was found (good or bad): never read again this launch
};

}  // namespace lg
