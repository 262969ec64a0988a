/*
 * Fills a GameManager from the "game_manager" section of game.json. Only an unreadable file or a
 * missing section makes loading fail; any other problem is logged and the rest of the content
 * still applies. The word lists are read first, then the plain settings, then the category and
 * difficulty lists, whose entries are read one by one through the settings tables. One
 * SettingsReport travels through all the settings steps and is logged at the end.
 */
#include "app/game_content.h"

#include <algorithm>
#include <memory>
#include <utility>

#include <vector>

#include "app/json_fields.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/game/difficulty_info.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/text_asset.h"
#include "src/board/board_fairness.h"
#include "src/board/word_dictionary.h"
#include "src/game/game_manager.h"
#include "src/game/game_settings_table.h"
#include "src/support/settings_table.h"

namespace lg {

namespace {

constexpr const char* kTag = "[GameContent] ";

// Reads one category. Missing ids or level files are logged but the category is still returned, so
// it keeps its place in the list.
CategoryInfo ReadCategory(const JsonNode& entry, int index, const std::string& contentDir, SettingsReport& report) {
    CategoryInfo c;
    ReadSettings(entry, "game_manager.categoryInfos[" + std::to_string(index) + "]", CategorySettingsTable(), &c, report);
    // Built after ReadSettings, which fills saveId; messages then name both place and id, as in
    // "category 2 (animals)".
    const std::string where = "category " + std::to_string(index) + " (" + c.saveId + ")";
    if (c.saveId.empty()) Log::Error(std::string(kTag) + where + " has no \"saveId\"");

    const std::string wordFile = entry["wordFile"].AsString();
    if (!wordFile.empty()) c.wordFile = TextAsset::FromFile(json_fields::ContentPath(contentDir, wordFile));
    const std::string levelFolder = entry["levelFiles"].AsString();
    if (!levelFolder.empty()) {
        const std::string folder = json_fields::ContentPath(contentDir, levelFolder);
        // The levels stand in the order ListFiles returns the paths.
        for (const std::string& path : ListFiles(folder, ".json")) c.levelFiles.push_back(TextAsset::FromFile(path));
        if (c.levelFiles.empty()) Log::Error(std::string(kTag) + where + " has no level files in " + folder);
    }
    return c;
}

DifficultyInfo ReadDifficulty(const JsonNode& entry, int index, SettingsReport& report) {
    // Checked against the table, read by the reader the board codes share.
    CheckSettings(entry, "game_manager.difficultyInfos[" + std::to_string(index) + "]", DifficultySettingsTable(), report);
    std::string wrongDirections;
    // The reader reports bad directions through the string instead of failing, so the difficulty
    // is kept either way.
    DifficultyInfo d = ReadDifficultyInfo(entry, &wrongDirections);
    if (!wrongDirections.empty())
        Log::Error(std::string(kTag) + "difficulty \"" + d.name + "\": " + wrongDirections + "; all eight are allowed");
    return d;
}

/// A present list replaces the configured one; entries that are not objects are logged and skipped.
template <typename T, typename ReadEntry>
void ReadEntries(const JsonNode& section, const char* key, const char* entryName, std::vector<T>* out,
                 ReadEntry read) {
    // Without the key the list already in the manager stays as it is. An empty JSON list does
    // replace it, with nothing.
    if (!section.Has(key)) return;
    const JsonNode list = section[key];
    if (!list.IsArray()) {
        Log::Error(std::string(kTag) + "\"" + key + "\" is not a list");
        return;
    }
    out->clear();
    for (int i = 0; i < list.Count(); ++i) {
        if (!list[i].IsObject()) {
            Log::Error(std::string(kTag) + entryName + " " + std::to_string(i) + " is not an object");
            continue;
        }
        // The index passed on is the place in the JSON, which can differ from the place in the
        // result: of an object, a number and an object, the last is reported as 2 but stored at 1.
        out->push_back(read(list[i], i));
    }
}

}  // namespace

// When the file cannot be read or parsed, the manager is left untouched.
bool GameContent::LoadGameManager(const std::string& contentDir, GameManager& gameManager) {
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) {
        Log::Error(std::string(kTag) + root.error());
        return false;
    }
    return ApplyGameManager(*root, contentDir, gameManager);
}

bool GameContent::ApplyGameManager(const JsonNode& root, const std::string& contentDir, GameManager& gm) {
    const JsonNode section = root["game_manager"];
    // Covers a missing section as well as one of the wrong type, before anything in the manager is
    // changed.
    if (!section.IsObject()) {
        Log::Error(std::string(kTag) + "game.json has no \"game_manager\" section");
        return false;
    }
    if (section.Has("blocklist")) {
        // Without its list casual boards still get every word once; the rest of the content stands.
        const std::string path = json_fields::ContentPath(contentDir, section["blocklist"].AsString());
        Result<std::string> list = ReadTextFile(path);
        // A read error is turned into the same kind of result as a parse error, so one branch logs
        // both. On failure the manager's present blocklist stays.
        auto words = list.ok() ? BoardFairness::ParseBlocklist(*list) : Result<std::vector<std::string>>::Fail(list.error());
        if (words.ok())
            gm.blocklist = std::move(*words);
        else
            Log::Error(std::string(kTag) + "Could not read the blocklist " + path + ": " + words.error());
    }
    if (section.Has("bonusDictionary")) {
        // Read once per run; without it the game plays on with no bonus words.
        const std::string path = json_fields::ContentPath(contentDir, section["bonusDictionary"].AsString());
        Result<std::string> text = ReadTextFile(path);
        // Handled like the blocklist: a failed read or parse ends in the same log line and leaves
        // the dictionary as it was.
        auto dictionary = text.ok() ? WordDictionary::Parse(*text) : Result<WordDictionary>::Fail(text.error());
        if (dictionary.ok())
            gm.bonusDictionary = std::make_shared<const WordDictionary>(std::move(*dictionary));
        else
            Log::Error(std::string(kTag) + "Could not read the bonus-word dictionary " + path + ": " + dictionary.error());
    }
    SettingsReport report(json_fields::ContentPath(contentDir, "game.json"));
    ReadSettings(section, "game_manager", GameManagerSettingsTable(), &gm, report);
    // Must follow ReadSettings, which fills these fields from the content. A key that is empty or
    // has the wrong form only brings a warning; its value is kept.
    for (auto [key, field] : {std::pair{"analyticsApiKeyAndroid", &gm.analyticsApiKeyAndroid},
                              std::pair{"analyticsApiKeyIos", &gm.analyticsApiKeyIos}}) {
        // The service takes 20 upper-case letters and digits; anything else is a typo in the content.
        const bool wellFormed = field->size() == 20 && std::all_of(field->begin(), field->end(), [](char c) {
                                    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                                });
        if (!wellFormed)
            Log::Warning(std::string(kTag) + "\"" + key + "\" is not 20 upper-case letters and digits: \"" + *field + "\"");
    }

    ReadEntries(section, "categoryInfos", "category", &gm.categoryInfos,
                [&](const JsonNode& entry, int i) { return ReadCategory(entry, i, contentDir, report); });
    ReadEntries(section, "difficultyInfos", "difficulty", &gm.difficultyInfos,
                [&](const JsonNode& entry, int i) { return ReadDifficulty(entry, i, report); });
    // Comes after both lists, because their readers add to the same report through the captured
    // reference; logged earlier, it would lack the findings about categories and difficulties.
    report.LogAll("GameContent", LogLevel::Error);
    return true;
}

}  // namespace lg
