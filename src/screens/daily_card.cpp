#include "src/screens/daily_card.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/code_boards.h"
#include "src/game/game_manager.h"
#include "src/game/play_record.h"

namespace lg {

std::string DailyCard::DayName(std::int64_t day) {
    static const char* const kWeekdays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // 1970-01-01 was a Thursday
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const CivilDate d = CivilDate::FromDays(day);
    const std::int64_t weekday = ((day % 7) + 7) % 7;
    return std::string(kWeekdays[weekday]) + " " + std::to_string(d.day) + " " + kMonths[(d.month - 1) % 12];
}

std::string DailyCard::StreakLine(int streak) {
    if (streak <= 0) return "Start a streak today";
    return std::to_string(streak) + (streak == 1 ? " day in a row" : " days in a row");
}

void DailyCard::Start() {
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) {
        if (!difficultyButtons[i]) continue;
        difficultyButtons[i]->onClick().AddListener(*this, [i] {
            if (!GameManager::Exists()) return;
            if (Status s = GameManager::Instance()->Codes().PlayDaily(static_cast<int>(i)); !s)
                Log::Error("[DailyCard] Today's puzzle cannot be played: " + s.error());
        });
    }
    Refresh();
}

void DailyCard::Update() {
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    const std::int64_t today = gm.Codes().Today();
    std::string state = std::to_string(gm.Record().Streak(today));
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) state += gm.Record().DailyDone(today, static_cast<int>(i)) ? "x" : ".";
    if (today != shownDay_ || state != shownState_) Refresh();
}

void DailyCard::Refresh() {
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    const std::int64_t today = gm.Codes().Today();
    const PlayRecord& record = gm.Record();
    shownDay_ = today;
    shownState_ = std::to_string(record.Streak(today));
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i)
        shownState_ += record.DailyDone(today, static_cast<int>(i)) ? "x" : ".";
    if (dateText) dateText->SetText("Daily \u00B7 " + DayName(today));
    if (streakText) streakText->SetText(StreakLine(record.Streak(today)));
    const auto marks = record.Calendar(today);
    for (std::size_t i = 0; i < dayMarks.size() && i < marks.size(); ++i) {
        if (!dayMarks[i]) continue;
        switch (marks[i]) {
            case PlayRecord::DayMark::Done:
            case PlayRecord::DayMark::TodayDone: dayMarks[i]->SetColor(doneColor); break;
            case PlayRecord::DayMark::Missed: dayMarks[i]->SetColor(missedColor); break;
            case PlayRecord::DayMark::Today: dayMarks[i]->SetColor(todayColor); break;
        }
    }
    for (std::size_t i = 0; i < difficultyTexts.size() && i < gm.difficultyInfos.size(); ++i)
        if (difficultyTexts[i])
            difficultyTexts[i]->SetText((record.DailyDone(today, static_cast<int>(i)) ? "\u2713 " : "") +
                                        gm.difficultyInfos[i].name);
}

}  // namespace lg
