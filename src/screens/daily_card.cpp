/*
 * Draws the daily puzzle card and redraws it when something it shows has changed. Start connects
 * the difficulty buttons and calls Refresh; after that Update compares the day, the text
 * generation and a short state string with the values stored by the last Refresh. Refresh stores
 * those three values, then writes the texts and colours from the play record. Without a game
 * manager nothing is stored, so a later Update draws the card once there is one.
 */
#include "src/screens/daily_card.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "src/game/code_boards.h"
#include "src/game/game_manager.h"
#include "src/game/play_record.h"
#include "src/support/texts.h"

namespace lg {

std::string DailyCard::DayName(std::int64_t day) {
    static constexpr TextId kWeekdays[] = {texts::kWeekday0, texts::kWeekday1, texts::kWeekday2, texts::kWeekday3,
                                           texts::kWeekday4, texts::kWeekday5, texts::kWeekday6};  // 1970-01-01 was a Thursday
    static constexpr TextId kMonths[] = {texts::kMonth1, texts::kMonth2, texts::kMonth3,  texts::kMonth4,
                                         texts::kMonth5, texts::kMonth6, texts::kMonth7,  texts::kMonth8,
                                         texts::kMonth9, texts::kMonth10, texts::kMonth11, texts::kMonth12};
    const CivilDate d = CivilDate::FromDays(day);
    // C++ keeps the sign of the dividend in %, so a day before 1970 needs the extra + 7: day -1
    // gives -1, then 6, a valid index. Day 0 gives 0, so the table starts with the weekday of
    // 1970-01-01.
    const std::int64_t weekday = ((day % 7) + 7) % 7;
    return TextTable::Format(texts::kDayName, {TextTable::Get(kWeekdays[weekday]), std::to_string(d.day),
                                               TextTable::Get(kMonths[(d.month - 1) % 12])});
}

std::string DailyCard::StreakLine(int streak) {
    if (streak <= 0) return TextTable::Get(texts::kStreakNone);
    if (streak == 1) return TextTable::Get(texts::kStreakOne);
    return TextTable::Format(texts::kStreakMany, {std::to_string(streak)});
}

void DailyCard::Start() {
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) {
        if (!difficultyButtons[i]) continue;
        // The button's position is the difficulty passed to PlayDaily. An empty slot is skipped
        // but still counts, so the buttons after it keep their difficulty.
        difficultyButtons[i]->onClick().AddListener(*this, [i] {
            if (!GameManager::Exists()) return;
            if (Status s = GameManager::Instance()->Codes().PlayDaily(static_cast<int>(i)); !s)
                Log::Error("DailyCard", "Today's puzzle cannot be played: " + s.error());
        });
    }
    Refresh();
}

void DailyCard::Update() {
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    const std::int64_t today = gm.Codes().Today();
    // The streak followed by one character per button: a streak of 3 with only the first of three
    // difficulties done gives "3x..".
    std::string state = std::to_string(gm.Record().Streak(today));
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i) state += gm.Record().DailyDone(today, static_cast<int>(i)) ? "x" : ".";
    if (today != shownDay_ || state != shownState_ || TextTable::Generation() != shownGeneration_) Refresh();
}

void DailyCard::Refresh() {
    if (!GameManager::Exists()) return;
    const GameManager& gm = *GameManager::Instance();
    const std::int64_t today = gm.Codes().Today();
    const PlayRecord& record = gm.Record();
    // Must be built exactly as in Update; if the two strings differed in form, the card would be
    // redrawn every frame.
    shownDay_ = today;
    shownGeneration_ = TextTable::Generation();
    shownState_ = std::to_string(record.Streak(today));
    for (std::size_t i = 0; i < difficultyButtons.size(); ++i)
        shownState_ += record.DailyDone(today, static_cast<int>(i)) ? "x" : ".";
    if (dateText) dateText->SetText(TextTable::Format(texts::kDailyDate, {DayName(today)}));
    if (streakText) streakText->SetText(StreakLine(record.Streak(today)));
    const auto marks = record.Calendar(today);
    // Stops at the shorter list, so a card with fewer images than calendar days shows only the
    // oldest ones.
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
                                        texts::DifficultyName(gm.difficultyInfos[i].name));
}

}  // namespace lg
