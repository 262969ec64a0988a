#pragma once
// The leaderboard: 100 fixed rows "LB_Element (1)" ... "LB_Element (100)" under LeaderboardContent,
// each with "Rank", "Name", "Score" and "Date" texts, filled from the common manager's rank rows.
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class GameObject;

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

    /// "LB_Element ({0})" with the rank counted from 1.
    static std::string RowName(int rank);
    /// The score a row shows: its level sum plus one; a level sum that is not a decimal integer
    /// shows as it came.
    static std::string ScoreOf(const std::string& levelSum);

    /// Fills every row from the rank rows; positions without a row are blank. The player's own
    /// row (by name) is drawn in the own-row colour. Names are plain text.
    void SetRank();
};

}  // namespace lg
