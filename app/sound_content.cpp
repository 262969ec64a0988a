/*
 * Turns the "sound_manager" section of game.json into sound declarations, appended to the sound
 * manager's list in file order. One entry point reads and parses the file, then hands the root to
 * the other, which can also be given JSON that is already parsed. Plain fields are filled through
 * the settings tables, while type and clip are worked out by hand in the loop. Problems inside an
 * entry are logged without stopping the load.
 */
#include "app/sound_content.h"

#include "app/json_fields.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "src/audio/sound_manager.h"
#include "src/support/settings_table.h"

namespace lg {

namespace {

constexpr const char* kTag = "SoundContent";

using Info = SoundManager::SoundInfo;

// The section holds its list; each entry of it its own keys (the type and the file are read by
// the loader, which skips or silences an entry that gets them wrong).
const SettingsTable<SoundManager>& SectionTable() {
    static const SettingsTable<SoundManager> table = {{"soundInfos", SettingField<SoundManager>::ReadElsewhere{}}};
    return table;
}

const SettingsTable<Info>& EntryTable() {
    static const SettingsTable<Info> table = {
        {"id", &Info::id},
        {"type", SettingField<Info>::ReadElsewhere{}},
        {"playAndLoopOnStart", &Info::playAndLoopOnStart},
        {"clipVolume", &Info::clipVolume},
        {"file", SettingField<Info>::ReadElsewhere{}},
    };
    return table;
}

}  // namespace

bool SoundContent::LoadSoundManager(const std::string& contentDir, SoundManager& sounds) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Error(kTag, root.error());
        return false;
    }
    return ApplySoundManager(*root, contentDir, sounds);
}

// Returns false only when the section is not an object; skipped or silent entries still give true.
// Existing declarations are kept, so a second call on the same manager would add the entries
// again.
bool SoundContent::ApplySoundManager(const JsonNode& root, const std::string& contentDir, SoundManager& sounds) {
    const JsonNode section = root["sound_manager"];
    if (!section.IsObject()) {
        Log::Error(kTag, "game.json has no \"sound_manager\" section; the game is silent");
        return false;
    }
    SettingsReport report(json_fields::ContentPath(contentDir, "game.json"));
    // No target object is needed, since the one key in this table is marked as read elsewhere.
    ReadSettings<SoundManager>(section, "sound_manager", SectionTable(), nullptr, report);
    const JsonNode entries = section["soundInfos"];
    for (int i = 0; i < entries.Count(); ++i) {
        const JsonNode entry = entries[i];
        SoundManager::SoundInfo info;
        // Must run before the label below is built, which quotes the id read here.
        ReadSettings(entry, "sound_manager.soundInfos[" + std::to_string(i) + "]", EntryTable(), &info, report);
        const std::string where = "sound " + std::to_string(i) + " (" + info.id + ")";
        if (info.id.empty()) {
            Log::Error(kTag, where + " has no \"id\"; skipped");
            continue;
        }
        // A missing type counts as SoundEffect. The match is case-sensitive, so "music" is
        // refused.
        const std::string type = entry["type"].AsString("SoundEffect");
        if (type == "SoundEffect") {
            info.type = SoundManager::SoundType::SoundEffect;
        } else if (type == "Music") {
            info.type = SoundManager::SoundType::Music;
        } else {
            Log::Error(kTag, where + ": \"type\" must be SoundEffect or Music, not " + type + "; skipped");
            continue;
        }
        // Out-of-range values are not clamped to the nearer end: 1.5 and -0.2 both become 1.
        if (info.clipVolume < 0 || info.clipVolume > 1) {
            Log::Error(kTag, where + ": \"clipVolume\" must lie in 0..1; 1 is used");
            info.clipVolume = 1.0f;
        }
        const std::string file = entry["file"].AsString();
        if (file.empty()) {
            Log::Error(kTag, where + " has no \"file\"; it stays silent");
        } else {
            auto clip = AudioClip::Load(json_fields::ContentPath(contentDir, file));
            if (clip.ok())
                info.audioClip = *clip;
            else
                Log::Error(kTag, where + " stays silent: " + clip.error());
        }
        // Entries without a usable clip get here too, keeping their id declared.
        sounds.soundInfos.push_back(std::move(info));
    }
    report.LogAll(kTag, LogLevel::Error);
    return true;
}

}  // namespace lg
