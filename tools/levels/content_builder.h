#pragma once
// ContentBuilder: builds the level files of one category from the manifest, deterministically.
// For each level it picks words from the category's word file (the least recently used first, none
// of the previous level's, none hidden inside another, both ways), places them with the game's
// placement search (seeded, a fixed number of attempts), then repairs filler letters until every
// word reads exactly once and no blocked word reads anywhere. A level that cannot be made fair
// tries another word set and seed.
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "src/board/fwd.h"
#include "tools/levels/content_manifest.h"

namespace lg {

/// Builds a category's level files from the manifest.
class ContentBuilder {
public:
    ContentBuilder(const ContentManifest& manifest, std::vector<std::string> blocklist);

    /// The text of every level file of the category, level 0 first, from the entries of its word
    /// file (as WordPool reads them).
    Result<std::vector<std::string>> BuildCategory(const ContentManifest::Category& category,
                                                   const std::vector<std::string>& wordEntries) const;

    /// File name of level index i: "001.json" for level 0, so that name order is level order.
    static std::string FileName(int levelIndex);
    /// The words a language's boards keep clear of: the English blocklist (its players read
    /// English slurs as well as their own) and the language's, in the grid's letters.
    static Result<std::vector<std::string>> Blocklist(const ContentManifest& english, const ContentManifest& language);

private:
    bool MakeFair(Board& board, std::uint64_t seed) const;

    const ContentManifest& manifest_;
    std::vector<std::string> blocklist_;
};

}  // namespace lg
