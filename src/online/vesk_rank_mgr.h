#pragma once
// The leaderboard: 100 fixed rows "LB_Element (1)" ... "LB_Element (100)" under LeaderboardContent,
// each with "Rank", "Name", "Score" and "Date" texts, filled from the common manager's rank rows.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class GameObject;
class ScrollRect;
class Text;

class VeskRankMgr : public Component {
public:
    static constexpr const char* kObjectName = "VeskRankMgr";
    static constexpr const char* kScreenId = "rankscreen";
    static constexpr int kRows = 100;

    /// The object whose children are the rows.
    Ref<GameObject> LeaderboardContent;
    /// Text colours of a plain row and of the player's own row.
    Color rowColor = Color::FromBytes(46, 49, 99);
    Color ownRowColor = Color::FromBytes(91, 108, 246);
    /// The number on a medal (the first medalRows ranks) is drawn in this, whatever the row's
    /// colour, so it reads on the gold, silver and bronze.
    Color medalRankColor = Color::FromBytes(58, 40, 12);
    int medalRows = 3;
    /// Colours of a row's optional "Background" image: a plain row's and the player's own.
    Color rowBackgroundColor = Color::White();
    Color ownRowBackgroundColor = Color::FromBytes(91, 108, 246);
    /// Rows without a record are blanked; with this they are also hidden, so the list is as long
    /// as the ranking.
    bool hideBlankRows = false;
    /// Shown when the list has no row at all (optional).
    Ref<GameObject> emptyNotice;
    /// The scrolling list; each fill starts it at the top (optional).
    Ref<ScrollRect> listScrollRect;
    /// The line under the list with the player's own place (optional).
    Ref<Text> ownStandingText;

    /// "LB_Element ({0})" with the rank counted from 1.
    static std::string RowName(int rank);
    /// The score a row shows: its level sum plus one; a level sum that is not a decimal integer
    /// shows as it came.
    static std::string ScoreOf(const std::string& levelSum);

    /// Fills every row from the rank rows; positions without a row are blank. The player's own
    /// row (by name) is drawn in the own-row colours. Names are plain text. Logs the rows shown.
    void SetRank();
    /// "You: #12 345 of 1 024 300"; empty when the place is not known (0).
    static std::string OwnStandingText(std::int64_t position, std::int64_t players);
    /// Shows the common manager's own place in ownStandingText.
    void SetOwnStanding();
    /// Rank (from 1) of the player's own row in the last SetRank, or 0.
    int OwnRank() const { return ownRank_; }
    /// Rows with a record in the last SetRank.
    int RowsShown() const { return rowsShown_; }
    /// True once SetRank has run.
    bool Filled() const { return filled_; }

private:
    int ownRank_ = 0;
    int rowsShown_ = 0;
    bool filled_ = false;
};

}  // namespace lg
