// The game manager's record in the save file ("game_manager"): boards in progress and stored board
// records not yet opened, level progress, unlocked categories, coins, keys and the ad countdown.
// The boards, the keys and the unlocked categories are applied when it is read back: level progress
// and coins come from the game server, the countdown restarts every launch; only progress the server
// has not got yet ("unreported_progress") brings the record's coins and levels back.
#include "engine/core/log.h"
#include "src/board/board.h"
#include "src/common/common_mgr.h"
#include "src/game/game_manager.h"
#include "src/game/game_progress_record.h"
#include "src/persistence/save_manager.h"
#include "src/support/checked_number.h"

namespace lg {

namespace {

JsonNode KeyedBoard(const std::string& key, const JsonNode& board) {
    JsonNode e = JsonNode::Object();
    e.Set("key", key);
    e.Set("board", board);
    return e;
}

}  // namespace

JsonNode GameProgressRecord::Write(GameManager& gm) {
    gm.KeepElapsed();
    JsonNode savedBoards = JsonNode::Array();
    for (const auto& [key, board] : gm.boardsInProgress_)
        if (board) savedBoards.Append(KeyedBoard(key, board->ToJson()));
    // Records nobody opened this launch go back out as they came in.
    for (const auto& [key, record] : gm.savedBoards_) savedBoards.Append(KeyedBoard(key, record));

    JsonNode lastCompleted = JsonNode::Array();
    for (const auto& [saveId, index] : gm.progress_.LastCompleted()) {
        JsonNode e = JsonNode::Object();
        e.Set("key", saveId);
        e.Set("index", index);
        lastCompleted.Append(e);
    }

    JsonNode unlocked = JsonNode::Array();
    for (const std::string& saveId : gm.progress_.Unlocked()) unlocked.Append(saveId);

    JsonNode record = JsonNode::Object();
    record.Set("saved_boards", savedBoards);
    record.Set("last_completed_levels", lastCompleted);
    record.Set("unlocked_categories", unlocked);
    record.Set("coins", gm.wallet_.Coins());
    record.Set("keys", gm.wallet_.Keys());
    record.Set("num_levels_till_ad", gm.numLevelsTillAd_);
    if (gm.setAsideBoards_.Count() > 0) record.Set("set_aside_boards", gm.setAsideBoards_);
    if (gm.bonusWordsTowardCoin_ > 0) record.Set("bonus_words_toward_coin", gm.bonusWordsTowardCoin_);
    // Best times, the time on boards in progress and the days of daily puzzles completed; only
    // once there is something, so that a record without them stays as it always was.
    if (!gm.playRecord_.Empty()) record.Set("play_record", gm.playRecord_.ToJson());
    // Progress the server has not got yet (played offline, or a report that failed) must not be
    // lost to the next launch's sync, which would otherwise replace it with the server's record.
    if (const std::optional<std::int64_t> base = gm.sync_.UnreportedCoinsBase()) {
        JsonNode unreported = JsonNode::Object();
        unreported.Set("coins_base", *base);
        record.Set("unreported_progress", unreported);
    }
    return record;
}

void GameProgressRecord::Read(GameManager& gm, const JsonNode& record) {

    const JsonNode boards = record["saved_boards"];
    for (int i = 0; i < boards.Count(); ++i) {
        const JsonNode element = boards[i];
        // Kept unparsed until the board is first asked for; a later element with the same key wins.
        // A view into the loaded save (which is never changed), not a copy of the tree.
        gm.savedBoards_[element["key"].AsString()] = element["board"];
    }
    // Boards put aside earlier stay aside, in the file, for whoever looks into it.
    const JsonNode aside = record["set_aside_boards"];
    for (int i = 0; i < aside.Count(); ++i)
        if (aside[i].IsObject()) gm.setAsideBoards_.Append(aside[i]);
    // Bought or opened categories stay open: without this a relaunch would lock them again.
    const JsonNode unlocked = record["unlocked_categories"];
    for (int i = 0; i < unlocked.Count(); ++i) {
        const std::string saveId = unlocked[i].AsString();
        if (!saveId.empty()) gm.progress_.Unlocked().insert(saveId);
    }
    gm.wallet_.SetKeys(CheckedCount(record["keys"].AsInt64(), "[GameManager]", "saved keys"));
    gm.bonusWordsTowardCoin_ =
        CheckedCount(record["bonus_words_toward_coin"].AsInt64(), "[GameManager]", "saved bonus words toward a coin");
    gm.playRecord_.FromJson(record["play_record"]);
    gm.numLevelsTillAd_ = CheckedCount(record["num_levels_till_ad"].AsInt64(), "[GameManager]", "saved ad countdown");
    // Level progress and coins come from the server, unless the device holds some it never got:
    // then the device's count is played on and merged into the server's at the next sync.
    const JsonNode unreported = record["unreported_progress"];
    if (record.Has("coins")) gm.savedCoins_ = CheckedCount(record["coins"].AsInt64(), "[GameManager]", "saved coins");
    if (unreported.IsObject()) {
        gm.wallet_.SetCoins(gm.savedCoins_.value_or(0));
        const JsonNode levels = record["last_completed_levels"];
        for (int i = 0; i < levels.Count(); ++i) {
            const std::string saveId = levels[i]["key"].AsString();
            if (!saveId.empty())
                gm.progress_.LastCompleted()[saveId] = gm.CheckedCompletedIndex(saveId, levels[i]["index"].AsInt64(-1), "saved level");
        }
        gm.sync_.RestoreUnreported(
            CheckedCount(unreported["coins_base"].AsInt64(gm.wallet_.Coins()), "[GameManager]", "saved coins base"));
        gm.restoredUnreported_ = true;
        Log::Info("[GameManager] Progress the game server has not got yet is kept from the last launch");
    }
}

}  // namespace lg
