/*
 * Gathers the records of registered components into one JSON file and hands stored records back by
 * id. The first load that finds a file parses it and keeps the tree for later loads. Save never
 * consults that tree: it asks the live components, so a record whose owner is not registered drops
 * out of the file at the next save. A failed write or a failed check of the folder starts a
 * repeating retry, which the first successful save ends.
 */
#include "src/persistence/save_manager.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "src/persistence/save_writer.h"
#include "src/support/texts.h"

namespace lg {

// For an engine Object the entry also shares its life block, through which Save can tell that the
// component has been destroyed. Other saveables have no such block and are asked at each save, so
// they must stay alive.
void SaveManager::Register(ISaveable& saveable) {
    Entry e{&saveable, nullptr};
    if (auto* obj = dynamic_cast<Object*>(&saveable)) e.life = obj->refBlock();
    saveables_.push_back(std::move(e));
}

std::vector<ISaveable*> SaveManager::saveables() const {
    std::vector<ISaveable*> out;
    for (const Entry& e : saveables_) out.push_back(e.saveable);
    return out;
}

std::string SaveManager::SaveFilePath() const { return Application::persistentDataPath() + "/save.json"; }

void SaveManager::ReadFileOnce() {
    if (loadedSave_ || fileHandled_) return;
    const std::string path = SaveFilePath();
    ReadFailure why = ReadFailure::None;
    auto text = ReadTextFile(path, kMaxFileBytes, &why);
    // Leaves fileHandled_ false, so a later load looks again and can find a file that Save has
    // written in between.
    if (why == ReadFailure::Missing) return;
    fileHandled_ = true;
    if (!text.ok() && why == ReadFailure::Unreadable) {
        Log::Error("SaveManager", text.error());
        return;
    }
    // Too large, or not a file at all (a pipe, a device): damaged like unreadable JSON.
    auto parsed = text.ok() ? JsonNode::Parse(*text, kMaxValues) : Result<JsonNode>::Fail(text.error());
    // Valid JSON of another kind, such as an array, counts as damaged too, because records are
    // looked up by key.
    if (parsed.ok() && parsed->IsObject()) {
        loadedSave_ = *parsed;
        return;
    }
    // Starting from defaults is the only way on, but the next save must not overwrite the only copy.
    Log::Error("SaveManager", "Save file is damaged, starting without it: " +
               (parsed.ok() ? std::string("not a JSON object") : parsed.error()));
    if (auto moved = KeepCorruptFileAside(path); moved.ok())
        Log::Error("SaveManager", "Damaged save file kept as " + *moved);
    else
        Log::Error("SaveManager", moved.error());
}

std::optional<JsonNode> SaveManager::LoadSave(const ISaveable& saveable) { return LoadSave(saveable.SaveId()); }

// Gives the record as it was when the file was read; Save does not refresh the loaded tree.
std::optional<JsonNode> SaveManager::LoadSave(std::string_view saveId) {
    ReadFileOnce();
    if (!loadedSave_ || !loadedSave_->Has(saveId)) return std::nullopt;
    return (*loadedSave_)[saveId];
}

// The whole text is built in memory before the file is touched, so returning early on a duplicate
// id leaves the previous file as it was.
Status SaveManager::Save() {
    // A stray second manager has no saveables; letting it write would empty the file.
    if (!IsTheInstance()) return Status::Fail("not the SaveManager instance");
    std::string text = "{";
    std::set<std::string> ids;
    bool first = true;
    for (const Entry& e : saveables_) {
        if (e.life && !e.life->target) continue;  // its component is gone; nothing to ask
        const std::string id = e.saveable->SaveId();
        if (!ids.insert(id).second) {
            // Returns without SaveFailed: the player is not told and no retry starts, since trying
            // again would meet the same two ids.
            Status st = Status::Fail("Duplicate save id " + id + ", nothing saved");
            Log::Error("SaveManager", st.error());
            return st;
        }
        if (!first) text.push_back(',');
        first = false;
        SaveWriter::WriteString(id, text);
        text.push_back(':');
        SaveWriter::Write(e.saveable->Save(), text);
    }
    text.push_back('}');
    int errorCode = 0;
    // Mode 0600 lets only the file's owner read and write it.
    Status st = WriteFileAtomic(SaveFilePath(), text, 0600, &errorCode);
    if (!st.ok()) {
        Log::Error("SaveManager", "Cannot write the save file: " + st.error());
        SaveFailed(errorCode);
    } else if (failing_) {
        failing_ = false;
        CancelInvoke("RetrySave");
        Log::Info("SaveManager", "The save file is written again");
    }
    return st;
}

// Success here does not end a failing state; only a completed Save clears failing_ and stops the
// retry.
Status SaveManager::CheckWritable() {
    int errorCode = 0;
    Status st = CheckFolderWritable(Application::persistentDataPath(), &errorCode);
    if (!st.ok()) {
        Log::Error("SaveManager", "The save file cannot be written: " + st.error());
        SaveFailed(errorCode);
    }
    return st;
}

std::string SaveManager::FailureMessage(int errorCode) {
    switch (errorCode) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return TextTable::Get(texts::kDiskFull);
        case EROFS:
        case EACCES:
        case EPERM: return TextTable::Get(texts::kReadOnly);
        default: return TextTable::Get(texts::kCannotSave);
    }
}

void SaveManager::SaveFailed(int errorCode) {
    if (failing_) return;  // told already; the retry is running
    // Set before the callback, so a save that fails inside it returns at the check above instead
    // of telling the player twice.
    failing_ = true;
    if (onSaveFailing) onSaveFailing(FailureMessage(errorCode));
    // Tried again while the game runs, so progress lands once space is freed.
    if (isActiveAndEnabled()) {
        Ref<SaveManager> self(this);
        // The first retry also waits kRetrySeconds, as the write has only just failed.
        InvokeRepeating("RetrySave", kRetrySeconds, kRetrySeconds, [self] {
            if (self) (void)self->Save();
        });
    }
}

void SaveManager::Start() {
    Log::Info("Save file path: " + SaveFilePath());
    RemoveStaleTemporaries();
}

// A save cut short by a crash leaves its temporary file behind; it never became the save file.
void SaveManager::RemoveStaleTemporaries() {
    namespace fs = std::filesystem;
    const fs::path target(SaveFilePath());
    // For save.json the prefix is ".save.json.tmp-", which the save file's own name does not
    // match.
    const std::string prefix = "." + target.filename().string() + ".tmp-";
    std::error_code ec;
    for (auto it = fs::directory_iterator(target.parent_path(), ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        // A removal that fails does not end the scan, because the increment that follows sets ec
        // anew before the loop tests it.
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
    }
}

void SaveManager::OnApplicationPause(bool paused) {
    // Saves on the way to the background, since a mobile system may end a paused app without
    // destroying its objects first.
    if (paused) Save();
}

// The saveables should still exist at this point, as Save leaves out those already destroyed.
void SaveManager::OnDestroy() { Save(); }

}  // namespace lg
