#pragma once
// SoundContent: declares the game's sounds on the sound manager from the "sound_manager" section
// of content/game.json: each entry's id, file (under the content folder), type, volume and whether
// it loops from the start. Call it in the scene builder, before the sound manager starts.
#include <string>

namespace lg {

class JsonNode;
class SoundManager;

class SoundContent {
public:
    /// The id every button plays when clicked.
    static constexpr const char* kButtonSoundId = "button";

    /// Reads <contentDir>/game.json; a missing file or section is logged, declares nothing and
    /// returns false.
    static bool LoadSoundManager(const std::string& contentDir, SoundManager& sounds);
    /// Applies the section of a parsed game.json. A bad entry is logged and skipped; a sound file
    /// that cannot be read is logged and its id stays declared but silent, so the game goes on.
    static bool ApplySoundManager(const JsonNode& root, const std::string& contentDir, SoundManager& sounds);
};

}  // namespace lg
