#pragma once
// ContentManifest: the recipe from which every shipped level file is rebuilt, byte for byte. It
// names the categories (word file, output folder, level count, seed), the letters that fill free
// cells, the blocklist, the search effort, a difficulty ramp from which the size and word count of
// each level follow, and a direction ramp that opens the eight word directions stage by stage.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg {

/// The recipe of the shipped level files.
class ContentManifest {
public:
    /// The board of one level: grid size, words to hide and the longest word allowed.
    struct LevelPlan {
        int rows = 0;
        int cols = 0;
        int words = 0;
        int maxLength = 0;
        bool operator==(const LevelPlan&) const = default;
    };

    /// A stage of the direction ramp: from level `fromLevel` (1 for the first) of every category
    /// on, words run only in `directions`, until the next stage begins.
    struct DirectionStage {
        std::string name;
        int fromLevel = 1;
        std::uint8_t directions = 0xFF;
    };

    /// A point of the difficulty ramp: the plan at `percent` of the way from a category's first
    /// level (0) to its last (100). Levels between two points are interpolated and rounded.
    struct RampPoint {
        int percent = 0;
        LevelPlan plan;
    };

    struct Category {
        std::string saveId;
        std::string wordFile;  // relative to the content folder
        std::string outDir;    // relative to the content folder
        int levels = 0;
        std::uint64_t seed = 0;
    };

    /// Another language's levels: the same categories, level counts, seeds and ramps, from the
    /// language's own word lists ("{id}" in the patterns stands for a category's save id).
    struct Language {
        std::string code;           // one of the game's languages: it names folders
        std::string alphabet;
        std::string blocklistFile;  // relative to the content folder; may be empty
        std::string wordsPattern;   // "words/de/{id}.txt"
        std::string outPattern;     // "levels/de/{id}"
    };

    /// Folder the manifest's paths are relative to (the manifest's own folder joined with "root").
    std::string contentDir;
    std::string alphabet;
    std::string blocklistFile;
    int attempts = 0;  // placement attempts per word set
    int tries = 0;     // word sets and seeds tried per level before giving up
    std::vector<RampPoint> ramp;
    /// Empty: every level allows all eight directions.
    std::vector<DirectionStage> directionRamp;
    std::vector<Category> categories;
    /// The language this manifest's word files are in; "en" for the manifest as written.
    std::string language = "en";
    std::vector<Language> languages;

    static Result<ContentManifest> Load(const std::string& path);
    /// Parses manifest text; manifestDir is the folder the file lives in.
    static Result<ContentManifest> Parse(std::string_view text, const std::string& manifestDir);

    /// The plan of every level of a category with levelCount levels, first to last.
    std::vector<LevelPlan> Plan(int levelCount) const;
    /// The direction stage of level levelIndex (0 for the first) of every category, or nullptr
    /// without a direction ramp (all eight directions).
    const DirectionStage* StageOf(int levelIndex) const;
    /// The directions the words of level levelIndex may run in.
    std::uint8_t DirectionsOf(int levelIndex) const;
    /// A manifest path made usable from the working folder.
    std::string PathOf(const std::string& relative) const;
    const Category* Find(std::string_view saveId) const;
    /// The manifest of one of `languages`: its alphabet, blocklist, word files and folders, the
    /// rest as this one's; no further languages.
    ContentManifest ForLanguage(const Language& language) const;
};

}  // namespace lg
