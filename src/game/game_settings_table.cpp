/*
 * Lists the keys that the "game_manager" section of game.json may hold and checks a parsed section
 * against them. A table row ties a key to the struct member it fills, with bounds for numbers; a
 * ReadElsewhere row makes the key known while other code reads its value. CheckGameManagerSection
 * applies the first table to the section itself and the other two to the entries of its lists,
 * gathering the results in one report.
 */
#include "src/game/game_settings_table.h"

#include <string>

#include "engine/core/json.h"
#include "src/game/game_manager.h"

namespace lg {

namespace {

using GM = GameManager;
using Elsewhere = SettingField<GameManager>::ReadElsewhere;
// Upper bound for numbers that have only a lower one; no finite value exceeds it.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

}  // namespace

const SettingsTable<GameManager>& GameManagerSettingsTable() {
    // Built once, on the first call, and kept until the program ends, so callers may hold on to
    // the reference.
    static const SettingsTable<GameManager> table = {
        {"characters", &GM::characters},
        {"blocklist", Elsewhere{}},
        {"bonusDictionary", Elsewhere{}},
        {"bonusWordsPerCoin", &GM::bonusWordsPerCoin, 0, kNoLimit},
        {"startingCoins", &GM::startingCoins, 0, kNoLimit},
        {"startingKeys", &GM::startingKeys, 0, kNoLimit},
        {"startupWaitSeconds", &GM::startupWaitSeconds, 0, 600},
        {"numLevelsToAwardCoins", &GM::numLevelsToAwardCoins, 0, kNoLimit},
        {"coinsToAward", &GM::coinsToAward, 0, kNoLimit},
        {"coinCostWordHint", &GM::coinCostWordHint, 0, kNoLimit},
        {"coinCostLetterHint", &GM::coinCostLetterHint, 0, kNoLimit},
        {"numLevelsBetweenAds", &GM::numLevelsBetweenAds, 0, kNoLimit},
        {"disableLevelLocking", &GM::disableLevelLocking},
        {"awardKeyEveryLevel", &GM::awardKeyEveryLevel},
        {"awardCoinsEveryLevel", &GM::awardCoinsEveryLevel},
        {"storeUrl", &GM::storeUrl},
        {"analyticsApiKeyAndroid", &GM::analyticsApiKeyAndroid},
        {"analyticsApiKeyIos", &GM::analyticsApiKeyIos},
        {"categoryInfos", Elsewhere{}},
        {"difficultyInfos", Elsewhere{}},
    };
    return table;
}

const SettingsTable<CategoryInfo>& CategorySettingsTable() {
    using C = CategoryInfo;
    using Field = SettingField<CategoryInfo>;
    static const SettingsTable<CategoryInfo> table = {
        {"displayName", &C::displayName},
        {"saveId", &C::saveId},
        {"icon", &C::icon},
        {"categoryColor", &C::categoryColor},
        {"categoryIconColor", &C::categoryIconColor},
        {"wordFile", Field::ReadElsewhere{}},
        {"levelFiles", Field::ReadElsewhere{}},
        {"lockType", Field::Custom([](const JsonNode& v, C* c, std::string* why) {
             // A value that is not a string becomes an empty name, which matches no type and so
             // gets the same message as a misspelt one.
             const std::string name = v.IsString() ? v.AsString() : std::string();
             // Left unset because each branch that goes on assigns it. The comparison is exact, so
             // "coins" is refused.
             C::LockType type;
             if (name == "None") type = C::LockType::None;
             else if (name == "Coins") type = C::LockType::Coins;
             else if (name == "Keys") type = C::LockType::Keys;
             else {
                 *why = "should be None, Coins or Keys";
                 return false;
             }
             // A null c means the value is only checked, not stored. A refused name has already
             // returned, so it leaves lockType untouched.
             if (c) c->lockType = type;
             return true;
         })},
        {"unlockAmount", &C::unlockAmount, 0, kNoLimit},
    };
    return table;
}

const SettingsTable<DifficultyInfo>& DifficultySettingsTable() {
    using D = DifficultyInfo;
    // A board needs at least one row and one column, while 0 is accepted for the word limits.
    static const SettingsTable<DifficultyInfo> table = {
        {"name", &D::name},
        {"boardRowSize", &D::boardRowSize, 1, kNoLimit},
        {"boardColumnSize", &D::boardColumnSize, 1, kNoLimit},
        {"maxWords", &D::maxWords, 0, kNoLimit},
        {"maxWordLength", &D::maxWordLength, 0, kNoLimit},
        {"directions", SettingField<DifficultyInfo>::ReadElsewhere{}},
    };
    return table;
}

void CheckGameManagerSection(const JsonNode& gameJson, SettingsReport& report) {
    const JsonNode section = gameJson["game_manager"];
    CheckSettings(section, "game_manager", GameManagerSettingsTable(), report);
    const JsonNode categories = section["categoryInfos"];
    // The index in the path counts from 0: a mistake in the third category is reported under
    // game_manager.categoryInfos[2].
    for (int i = 0; i < categories.Count(); ++i)
        CheckSettings(categories[i], "game_manager.categoryInfos[" + std::to_string(i) + "]", CategorySettingsTable(), report);
    const JsonNode difficulties = section["difficultyInfos"];
    for (int i = 0; i < difficulties.Count(); ++i)
        CheckSettings(difficulties[i], "game_manager.difficultyInfos[" + std::to_string(i) + "]", DifficultySettingsTable(),
                      report);
}

}  // namespace lg
