/*
 * Turns one JSON difficulty entry into a DifficultyInfo, taking sizes and limits as they are read
 * and folding the direction names into one bit mask.
 */
#include "src/game/difficulty_info.h"

#include <vector>

#include "engine/core/json.h"
#include "src/board/word_directions.h"

namespace lg {

DifficultyInfo ReadDifficultyInfo(const JsonNode& entry, std::string* directionsError) {
    DifficultyInfo d;
    d.name = entry["name"].AsString();
    d.boardRowSize = entry["boardRowSize"].AsInt();
    d.boardColumnSize = entry["boardColumnSize"].AsInt();
    d.maxWords = entry["maxWords"].AsInt();
    d.maxWordLength = entry["maxWordLength"].AsInt();
    if (entry.Has("directions")) {
        std::vector<std::string> names;
        for (int i = 0; i < entry["directions"].Count(); ++i) names.push_back(entry["directions"][i].AsString());
        auto mask = word_directions::FromNames(names);
        // The error string is written only on failure and never cleared, so a caller that tests it
        // must pass it in empty.
        if (mask.ok())
            d.allowedDirections = *mask;
        else if (directionsError)
            *directionsError = mask.error();
    }
    return d;
}

}  // namespace lg
