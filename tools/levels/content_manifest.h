#pragma once
// ContentManifest: the recipe from which every shipped level file is rebuilt, byte for byte. It
// names the categories (word file, output folder, level count, seed), the letters that fill free
// cells, the blocklist, the search effort, and a difficulty ramp from which the size and word
// count of each level follow.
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

    /// Folder the manifest's paths are relative to (the manifest's own folder joined with "root").
    std::string contentDir;
    std::string alphabet;
    std::string blocklistFile;
    int attempts = 0;  // placement attempts per word set
    int tries = 0;     // word sets and seeds tried per level before giving up
    std::vector<RampPoint> ramp;
    std::vector<Category> categories;

    static Result<ContentManifest> Load(const std::string& path);
    /// Parses manifest text; manifestDir is the folder the file lives in.
    static Result<ContentManifest> Parse(std::string_view text, const std::string& manifestDir);

    /// The plan of every level of a category with levelCount levels, first to last.
    std::vector<LevelPlan> Plan(int levelCount) const;
    /// A manifest path made usable from the working folder.
    std::string PathOf(const std::string& relative) const;
    const Category* Find(std::string_view saveId) const;
};

}  // namespace lg
