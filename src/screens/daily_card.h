#pragma once
// DailyCard: the home screen's card of the daily puzzle, above Continue: today's date, the
// player's streak, a calendar of the last 30 days (done, missed, today) and one button per
// difficulty that opens today's puzzle at it (a check once it is done).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace lg {

class Button;
class Image;
class Text;

class DailyCard : public Component {
public:
    Ref<Text> dateText;
    Ref<Text> streakText;
    /// kCalendarDays marks, oldest first.
    std::vector<Ref<Image>> dayMarks;
    std::vector<Ref<Button>> difficultyButtons;
    std::vector<Ref<Text>> difficultyTexts;
    Color doneColor;
    Color missedColor;
    Color todayColor;

    /// "Mon 4 Jan" for a day (days since 1970-01-01).
    static std::string DayName(std::int64_t day);
    /// "3 days in a row", "1 day in a row", "Start a streak today".
    static std::string StreakLine(int streak);
    /// Follows the game manager's record (on show, after a daily is done, at midnight UTC).
    void Refresh();

    void Start() override;
    void Update() override;

private:
    std::int64_t shownDay_ = -1;
    unsigned shownGeneration_ = 0;  // the language the card was written in
    std::string shownState_;
};

}  // namespace lg
