/*
 * Fills a fixed set of leaderboard row objects from the rank arrays of the common manager, and
 * writes the line with the player's own place. SetRank finds the rows and their texts by object
 * name and ends by calling SetOwnStanding, which also works by itself. Both read the common
 * manager at the moment of the call, so its fields must be written first. What the last fill found
 * stays in the private counters until the next one.
 */
#include "src/online/vesk_rank_mgr.h"

#include <string_view>

#include <charconv>
#include <cstdint>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"
#include "src/support/texts.h"

namespace lg {

std::string VeskRankMgr::RowName(int rank) { return "LB_Element (" + std::to_string(rank) + ")"; }

// "41" gives "42" and "007" gives "8"; "", "12a" and "-3" come back unchanged.
std::string VeskRankMgr::ScoreOf(const std::string& levelSum) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(levelSum.data(), levelSum.data() + levelSum.size(), value);
    // from_chars stops at the first character that is not a digit without an error, so the end
    // check is what rejects "12a".
    if (levelSum.empty() || ec != std::errc() || end != levelSum.data() + levelSum.size()) return levelSum;
    // The reader bounds the sum already; a text from elsewhere must not wrap either.
    if (value < 0 || value == std::numeric_limits<std::int64_t>::max()) return levelSum;
    return std::to_string(value + 1);
}

std::string VeskRankMgr::OwnStandingText(std::int64_t position, std::int64_t players) {
    // An empty result makes SetOwnStanding clear the line rather than leave an old place on it.
    if (position <= 0 || players <= 0) return {};
    return TextTable::Format(texts::kOwnStanding, {TextTable::Number(position), TextTable::Number(players)});
}

void VeskRankMgr::SetOwnStanding() {
    if (!ownStandingText) return;
    const CommonMgr* cm = CommonMgr::Instance();
    ownStandingText->SetText(OwnStandingText(cm->MyRankPosition, cm->MyRankPlayers));
}

void VeskRankMgr::SetRank() {
    if (!LeaderboardContent) {
        Log::Warning("VeskRankMgr", "No leaderboard content to fill");
        return;
    }
    const CommonMgr* cm = CommonMgr::Instance();
    // Must be 0 before the loop, where 0 also means that the player's row has not been found yet.
    ownRank_ = 0;
    rowsShown_ = 0;
    std::string shown;  // the first rows, for the log
    for (int i = 0; i < kRows; ++i) {
        const int r = i + 1;
        GameObject* row = LeaderboardContent->FindChild(RowName(r));
        if (!row) continue;
        const auto at = static_cast<std::size_t>(i);
        const bool present = cm->RankName[at].has_value();
        // The first row under the player's name is theirs; a namesake further down is not.
        const bool own = present && ownRank_ == 0 && *cm->RankName[at] == cm->USER_NAME;
        if (own) ownRank_ = r;
        auto set = [row, own, r, this](const char* child, const std::string& value) {
            GameObject* g = row->FindChild(child);
            Text* t = g ? g->GetComponent<Text>() : nullptr;
            if (!t) return;
            // A name from the server is shown as typed, tags and all.
            t->SetSupportRichText(false);
            t->SetText(value);
            // The medal colour wins over the own-row colour: a player at rank 2 gets the number in
            // medalRankColor and the other texts in ownRowColor.
            const bool onMedal = r <= medalRows && std::string_view(child) == "Rank";
            t->SetColor(onMedal ? medalRankColor : own ? ownRowColor : rowColor);
        };
        // Set for blank rows too, so a row that was the player's in an earlier fill turns plain
        // again.
        if (GameObject* back = row->FindChild("Background"))
            if (Image* image = back->GetComponent<Image>()) image->SetColor(own ? ownRowBackgroundColor : rowBackgroundColor);
        if (present) {
            ++rowsShown_;
            const std::string score = ScoreOf(cm->RankLevel[at].value_or(""));
            set("Rank", std::to_string(r));
            set("Name", *cm->RankName[at]);
            set("Score", score);
            set("Date", cm->RankDate[at].value_or(""));
            if (r <= 10) shown += (shown.empty() ? "" : " | ") + std::to_string(r) + " " + *cm->RankName[at] + " " + score;
        } else {
            // Rows are reused between fills, so old texts have to be cleared.
            for (const char* child : {"Rank", "Name", "Score", "Date"}) set(child, "");
        }
        if (hideBlankRows) row->SetActive(present);
    }
    if (emptyNotice) emptyNotice->SetActive(rowsShown_ == 0);
    if (listScrollRect) listScrollRect->ScrollToTop();
    SetOwnStanding();
    filled_ = true;
    Log::Info("VeskRankMgr", std::to_string(rowsShown_) + " rows; the player's own at rank " +
              std::to_string(ownRank_) + (shown.empty() ? std::string() : ": " + shown));
}

}  // namespace lg
