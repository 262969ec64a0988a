#pragma once
// CodeBoards: from a board code to the board it names, the same on every build. Every random
// choice (the word set, the placement search, the filler letters and their fairness repair) is
// drawn through lg::Rng from streams of the code's seed, and the search runs a fixed number of
// attempts rather than a time budget, so a code names one board on the desktop and in the page.
// Also: the codes of the daily puzzle, and checking the words of a puzzle a player makes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "src/board/board.h"
#include "src/board/board_code.h"
#include "src/board/board_creator.h"
#include "src/game/category_info.h"
#include "src/game/difficulty_info.h"

namespace lg {

/// What the boards of codes are drawn from: the game's content.
struct CodeContent {
    /// Filler alphabet.
    std::string characters;
    std::vector<std::string> blocklist;
    std::vector<CategoryInfo> categories;
    std::vector<DifficultyInfo> difficulties;

    /// Reads content/game.json's "game_manager" section (the tools' way; the game has it on its
    /// game manager already).
    static Result<CodeContent> Load(const std::string& contentDir);
    const CategoryInfo* FindCategory(const std::string& saveId) const;
};

/// A calendar day (UTC).
struct CivilDate {
    int year = 1970;
    int month = 1;
    int day = 1;
    bool operator==(const CivilDate&) const = default;
    /// Days since 1970-01-01.
    std::int64_t DaysSinceEpoch() const;
    static CivilDate FromDays(std::int64_t days);
    /// "YYYY-MM-DD" strictly (a real day of the Gregorian calendar, years 2000 to 9999).
    static Result<CivilDate> Parse(const std::string& text);
    std::string ToString() const;
    /// Today in UTC from a Unix time in seconds.
    static CivilDate FromUnixSeconds(std::int64_t seconds);
};

class CodeBoards {
public:
    /// Placement attempts a code's board gets; the search stops early at the first full, fair one.
    static constexpr int kAttempts = 400;

    /// What a code builds from: a search request, or a level file's board ready made.
    struct Recipe {
        BoardCode code;
        const CategoryInfo* category = nullptr;
        BoardCreator::BoardConfig config;
        /// Level codes: the board is the level file's.
        std::optional<Board> ready;
        /// Words the board must hold: all of a made puzzle's; at least one otherwise.
        std::size_t requiredWords = 1;
    };

    /// The content fingerprint a code of this category carries.
    static std::uint16_t CategoryFingerprint(const CodeContent& content, const CategoryInfo& category);
    /// The content fingerprint of a made puzzle (its filler alphabet and blocklist).
    static std::uint16_t CustomFingerprint(const CodeContent& content);
    /// The content fingerprint of a level code: the level file's text.
    static std::uint16_t LevelFingerprint(const std::string& levelText);
    /// The content version the daily puzzle follows: every category's words, the blocklist and
    /// the filler alphabet.
    static std::uint16_t ContentVersion(const CodeContent& content);

    /// The request a code makes; refuses a category, difficulty or level this content lacks, and
    /// a code made from other content.
    static Result<Recipe> Prepare(const BoardCode& code, const CodeContent& content);
    /// Prepare with the category given rather than looked up (a game's active category).
    static Result<Recipe> PrepareFor(const BoardCode& code, const CodeContent& content, const CategoryInfo& category);
    /// The board checker and fairness rules on what a code built; a made puzzle must hold every word.
    static Status Accept(const Board& board, const Recipe& recipe, const CodeContent& content);
    /// Prepare, the search on the calling thread, then Accept.
    static Result<Board> Build(const BoardCode& code, const CodeContent& content);

    /// The code of a new casual board at a difficulty, with the given seed.
    static BoardCode ForDifficulty(const CodeContent& content, const CategoryInfo& category, int difficulty,
                                   std::uint32_t seed);
    /// The code of a numbered level (its file's text fingerprinted).
    static BoardCode ForLevel(const CategoryInfo& category, int levelIndex);
    /// The daily puzzle of a day at a difficulty: its category and seed come from the day and the
    /// content version only. Fails when the content has no category or no such difficulty.
    static Result<BoardCode> Daily(const CodeContent& content, const CivilDate& date, int difficulty);

    /// A made puzzle: checks the title and words (see CheckPuzzleWords), picks the smallest size
    /// on which a fair board of every word is found, and returns its code.
    static Result<BoardCode> MakePuzzle(const CodeContent& content, const std::string& title,
                                        const std::vector<std::string>& words, std::uint32_t seed);
    /// The words of a made puzzle, upper case and trimmed, or what is wrong: a count outside 3 to
    /// 20, a word outside 3 to 12 letters, a letter outside the content's alphabet, a repeat, a
    /// palindrome, a word inside another (either way round), a word that shows a blocked one.
    static Result<std::vector<std::string>> CheckPuzzleWords(const CodeContent& content,
                                                             const std::vector<std::string>& words);
    /// The title of a made puzzle, trimmed, or what is wrong (empty, longer than 30 characters).
    static Result<std::string> CheckPuzzleTitle(const std::string& title);

    /// The search places letters only ("ICECREAM"); the word list shows the words as written
    /// ("ICE CREAM"). Renames the board's words and placements back to the given words.
    static void RestoreWordText(Board& board, const std::vector<std::string>& words);
    /// The board record as one line of text (what the cross-build comparison compares).
    static std::string RecordText(const Board& board);
    /// count codes spread over every category and difficulty (and sizes and made puzzles), each
    /// with its record or refusal, one "code<TAB>record" line each, from a fixed seed.
    static std::string SampleRecords(const CodeContent& content, int count);
    /// The daily puzzle of a table of days (a leap day, the ends of years, far dates) at every
    /// difficulty, one "date<TAB>difficulty<TAB>code<TAB>record" line each.
    static std::string DailySampleRecords(const CodeContent& content);
};

}  // namespace lg
