#include "src/online/vesk_rank_mgr.h"

#include <charconv>
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "src/common/common_mgr.h"

namespace lg {

std::string VeskRankMgr::RowName(int rank) { return "LB_Element (" + std::to_string(rank) + ")"; }

std::string VeskRankMgr::ScoreOf(const std::string& levelSum) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(levelSum.data(), levelSum.data() + levelSum.size(), value);
    if (levelSum.empty() || ec != std::errc() || end != levelSum.data() + levelSum.size()) return levelSum;
    return std::to_string(value + 1);
}

void VeskRankMgr::SetRank() {
    if (!LeaderboardContent) {
        Log::Warning("[VeskRankMgr] No leaderboard content to fill");
        return;
    }
    const CommonMgr* cm = CommonMgr::Instance();
    for (int i = 0; i < kRows; ++i) {
        const int r = i + 1;
        GameObject* row = LeaderboardContent->FindChild(RowName(r));
        if (!row) continue;
        const bool present = cm->RankName[static_cast<std::size_t>(i)].has_value();
        const bool own = present && *cm->RankName[static_cast<std::size_t>(i)] == cm->USER_NAME;
        auto set = [row, own, this](const char* child, const std::string& value) {
            GameObject* g = row->FindChild(child);
            Text* t = g ? g->GetComponent<Text>() : nullptr;
            if (!t) return;
            // A name from the server is shown as typed, tags and all.
            t->SetSupportRichText(false);
            t->SetText(value);
            t->SetColor(own ? ownRowColor : rowColor);
        };
        if (present) {
            set("Rank", std::to_string(r));
            set("Name", *cm->RankName[static_cast<std::size_t>(i)]);
            set("Score", ScoreOf(cm->RankLevel[static_cast<std::size_t>(i)].value_or("")));
            set("Date", cm->RankDate[static_cast<std::size_t>(i)].value_or(""));
        } else {
            for (const char* child : {"Rank", "Name", "Score", "Date"}) set(child, "");
        }
    }
}

}  // namespace lg
