/*
 * Keeps the game's fixed texts in one macro list and expands that list twice, once into a named
 * TextId constant per entry and once into the array kAll, so the constants and the array cannot
 * drift apart. The wording here is the English fallback: code passes a constant to TextTable,
 * which looks up its key in the current language and uses the English when the key is absent.
 * Names of categories and difficulties are not known to the list, so two functions at the end
 * build their keys at run time and go through the same lookup. The list holds no state, and the
 * language matters only at the moment of a lookup.
 */
#pragma once
// Every text the player reads: its key in content/text/<code>.json and its English wording. A
// new text goes here (and into content/text/en.json and each language's table, which the content
// test holds to this list); "{0}", "{1}" are filled in where the text is shown.
#include "src/support/text_table.h"

// clang-format off
#define LG_TEXTS(X) \
    /* home screen, top bar, lists */ \
    X(kContinue, "home.continue", "Continue") \
    X(kContinueLevel, "home.continue_level", "{0} \u00B7 Level {1}") \
    X(kContinueAllDone, "home.continue_done", "{0} \u00B7 All done") \
    X(kTopBarLevel, "topbar.level", "LEVEL {0}") \
    X(kLevelTile, "levels.tile", "LEVEL {0}") \
    X(kLevelLocked, "levels.locked", "This level is locked") \
    X(kFinishLevelFirst, "levels.finish_first", "Finish level {0} first") \
    X(kLoading, "common.loading", "LOADING") \
    X(kConnecting, "common.connecting", "CONNECTING") \
    X(kYourNickname, "home.nickname_hint", "Your nickname") \
    X(kLogIn, "home.log_in", "Log in") \
    X(kPlayACode, "codes.play_a_code", "Play a code") \
    X(kMakeAPuzzle, "codes.make_a_puzzle", "Make a puzzle") \
    X(kWatchAnAd, "ads.watch", "Watch an ad") \
    /* daily card */ \
    X(kDaily, "daily.title", "Daily") \
    X(kDailyDate, "daily.date", "Daily \u00B7 {0}") \
    X(kDayName, "date.day", "{0} {1} {2}") \
    X(kWeekday0, "date.weekday.thu", "Thu") \
    X(kWeekday1, "date.weekday.fri", "Fri") \
    X(kWeekday2, "date.weekday.sat", "Sat") \
    X(kWeekday3, "date.weekday.sun", "Sun") \
    X(kWeekday4, "date.weekday.mon", "Mon") \
    X(kWeekday5, "date.weekday.tue", "Tue") \
    X(kWeekday6, "date.weekday.wed", "Wed") \
    X(kMonth1, "date.month.1", "Jan") \
    X(kMonth2, "date.month.2", "Feb") \
    X(kMonth3, "date.month.3", "Mar") \
    X(kMonth4, "date.month.4", "Apr") \
    X(kMonth5, "date.month.5", "May") \
    X(kMonth6, "date.month.6", "Jun") \
    X(kMonth7, "date.month.7", "Jul") \
    X(kMonth8, "date.month.8", "Aug") \
    X(kMonth9, "date.month.9", "Sep") \
    X(kMonth10, "date.month.10", "Oct") \
    X(kMonth11, "date.month.11", "Nov") \
    X(kMonth12, "date.month.12", "Dec") \
    X(kStreakNone, "daily.streak_none", "Start a streak today") \
    X(kStreakOne, "daily.streak_one", "1 day in a row") \
    X(kStreakMany, "daily.streak_many", "{0} days in a row") \
    /* leaderboard */ \
    X(kRankTitle, "rank.title", "Leaderboard") \
    X(kRankCaption, "rank.rank", "RANK") \
    X(kPlayerCaption, "rank.player", "PLAYER") \
    X(kScoreCaption, "rank.score", "SCORE") \
    X(kScoreNote, "rank.note", "Score: one more for every level completed, in any category") \
    X(kNoScores, "rank.empty", "No scores yet") \
    X(kOwnStanding, "rank.own", "You: #{0} of {1}") \
    /* game screen */ \
    X(kWordHint, "game.word_hint", "Word hint") \
    X(kLetterHint, "game.letter_hint", "Letter hint") \
    X(kBonusCount, "game.bonus", "Bonus {0}") \
    X(kBoardComplete, "game.board_complete", "Board complete!") \
    X(kGuideHints, "guide.hints", "Word hint shows a word \u00B7 Letter hint marks a letter") \
    /* level completed */ \
    X(kWellDone, "complete.ribbon", "Well done!") \
    X(kLevelComplete, "complete.title", "Level complete!") \
    X(kLevelNComplete, "complete.level", "Level {0} complete!") \
    X(kDailyComplete, "complete.daily", "Daily puzzle complete!") \
    X(kTitledComplete, "complete.titled", "\u201C{0}\u201D complete!") \
    X(kComeBackTomorrow, "complete.tomorrow", "come back tomorrow for the next one") \
    X(kShareBoard, "complete.share", "Share board") \
    X(kNext, "complete.next", "Next") \
    X(kUnlockNext, "complete.unlock_next", "Unlock next") \
    X(kUnlockCategory, "complete.unlock_category", "Unlock {0}") \
    X(kLevels, "complete.levels", "Levels") \
    X(kMenu, "complete.menu", "Menu") \
    X(kCoinsWon, "complete.coins_won", "coins won") \
    X(kCoinsEvery, "complete.coins_every", "Coins every {0} level") \
    X(kCoins, "complete.coins", "coins") \
    X(kTime, "complete.time", "Time {0}") \
    X(kNewBest, "complete.new_best", "{0}  \u00B7  new best!") \
    X(kBest, "complete.best", "{0}  \u00B7  best {1}") \
    X(kDailyPlace, "complete.daily_place", "{0} of {1} players today") \
    X(kDailyPlaceAlone, "complete.daily_place_alone", "{0} of 1 player today") \
    X(kLinkCopied, "share.copied", "Link copied!") \
    X(kShareThisLink, "share.link", "Share this link:") \
    /* letter picker */ \
    X(kPickALetter, "letter.title", "Pick a letter") \
    X(kPickCaption, "letter.caption", "every cell with it lights up") \
    X(kEveryLetterLit, "letter.none", "Every letter is lit already") \
    X(kCancel, "common.cancel", "Cancel") \
    X(kOk, "common.ok", "OK") \
    X(kDone, "common.done", "Done") \
    X(kClose, "common.close", "Close") \
    X(kPlay, "common.play", "Play") \
    X(kShare, "common.share", "Share") \
    X(kOops, "common.oops", "Oops!") \
    /* notes */ \
    X(kNotEnoughCoins, "note.coins.title", "Not enough coins") \
    X(kEarnMore, "note.coins.caption", "complete levels to earn more") \
    X(kNoBoard, "note.board.title", "No board this time") \
    X(kWordsWouldNotFit, "note.board.caption", "the words would not fit; try again") \
    X(kNewBoard, "confirm.ribbon", "New board") \
    X(kStartNewBoard, "confirm.title", "Start a new board?") \
    X(kWillBeLost, "confirm.caption", "The one in progress will be lost.") \
    X(kStartNew, "confirm.yes", "Start new") \
    X(kKeepIt, "confirm.no", "Keep it") \
    /* bonus words */ \
    X(kBonusWords, "bonus.title", "Bonus words") \
    X(kBonusFound, "bonus.count", "{0} of {1} found") \
    X(kBonusOneMore, "bonus.one_more", "1 more for a coin") \
    X(kBonusMore, "bonus.more", "{0} more for a coin") \
    X(kBonusNone, "bonus.none", "Drag across any real word of four letters or more that is not on the list.") \
    /* settings */ \
    X(kSettings, "settings.title", "Settings") \
    X(kMusic, "settings.music", "Music") \
    X(kSounds, "settings.sounds", "Sounds") \
    X(kNoSoundDevice, "settings.no_audio", "No sound device: music and sounds are silent") \
    X(kDarkTheme, "settings.dark_theme", "Dark theme") \
    X(kReduceMotion, "settings.reduce_motion", "Reduce motion") \
    X(kShowTime, "settings.show_timer", "Show the time") \
    X(kOutlinedMarks, "settings.outlined_marks", "Outlined marks") \
    X(kSwitchOn, "settings.on", "ON") \
    X(kSwitchOff, "settings.off", "OFF") \
    X(kLanguage, "settings.language", "Language") \
    X(kTextSize, "settings.text_size", "Text size") \
    X(kFullscreen, "settings.fullscreen", "Fullscreen") \
    X(kExitFullscreen, "settings.exit_fullscreen", "Exit fullscreen") \
    X(kMoveProgress, "settings.move_progress", "Move progress to another device") \
    X(kHaveACode, "settings.have_code", "I have a code") \
    X(kMoreGames, "settings.more_games", "More games") \
    /* transfer */ \
    X(kTransferCode, "transfer.title", "Transfer code") \
    X(kTypeTheCode, "transfer.caption", "Type the code your other device shows") \
    X(kMoveHere, "transfer.move_here", "Move here") \
    X(kTransferCodeText, "transfer.code", "Your transfer code:\n{0}\nOn the new device open Settings, choose \"I have a code\" and type it within 24 hours. This device then stops saving to this record.") \
    X(kTransferDone, "transfer.done", "Your progress has moved to this device.") \
    X(kTransferUnknown, "transfer.unknown", "That code is not known, was used already or has expired.") \
    X(kTransferTooMany, "transfer.too_many", "Too many tries. Please wait a minute and try again.") \
    X(kTransferUnreachable, "transfer.unreachable", "The game server could not be reached.\nPlease try again later.") \
    X(kTransferNotLoaded, "transfer.not_loaded", "The progress was moved, but could not be loaded yet.\nIt comes at the next start.") \
    /* category menu */ \
    X(kLevelsCaption, "category.levels", "LEVELS") \
    X(kPlayLevel, "category.play_level", "Play level {0}") \
    X(kAllLevelsDone, "category.all_done", "All levels done") \
    X(kAllLevels, "category.all_levels", "All levels") \
    X(kCasualBoard, "category.casual", "CASUAL BOARD") \
    X(kContinueBoard, "category.continue_board", "Continue board") \
    /* unlock */ \
    X(kLocked, "unlock.title", "Locked") \
    X(kUnlock, "unlock.unlock", "Unlock") \
    X(kNotNow, "unlock.not_now", "Not now") \
    X(kEarnCoins, "unlock.earn_coins", "Earn coins by completing levels") \
    X(kEarnKey, "unlock.earn_key", "Finish a category to earn a key") \
    X(kNeedCoin, "unlock.need_coin", "Need 1 more coin") \
    X(kNeedCoins, "unlock.need_coins", "Need {0} more coins") \
    X(kNeedKey, "unlock.need_key", "Need 1 more key") \
    X(kNeedKeys, "unlock.need_keys", "Need {0} more keys") \
    /* codes */ \
    X(kPasteACode, "codes.paste", "Paste a board code or link (Ctrl+V)") \
    X(kCodeOrLink, "codes.field", "Code or link") \
    X(kTitleField, "codes.title_field", "Title (up to 30 letters)") \
    X(kWordsField, "codes.words_field", "Words, separated by commas") \
    X(kPreview, "codes.preview", "Preview") \
    X(kPuzzleHelp, "codes.help", "A title, then 3 to 20 words separated by commas") \
    X(kPuzzleMade, "codes.made", "\u201C{0}\u201D: {1} words on {2} \u00D7 {3}") \
    /* refused codes and made puzzles */ \
    X(kCodeCutOrExtra, "code.cut_or_extra", "The code is cut short or has a character too many.") \
    X(kCodeBadCharacter, "code.bad_character", "The code has a character it cannot hold (position {0}): codes use only letters, digits, '-' and '_'.") \
    X(kCodeLastCharacter, "code.last_character", "The code is damaged: its last character is wrong.") \
    X(kCodeNoCategory, "code.no_category", "The code names no category.") \
    X(kCodeUnknownCategory, "code.unknown_category", "The code names a category this game does not know.") \
    X(kCodeEmpty, "code.empty", "There is no code to read.") \
    X(kCodeTooLong, "code.too_long", "That is too long to be a board code (at most {0} characters).") \
    X(kCodeCutShort, "code.cut_short", "The code is cut short.") \
    X(kCodeDamagedOrCut, "code.damaged_or_cut", "The code is damaged or cut short: check that it was copied whole.") \
    X(kCodeNewer, "code.newer", "The code was made by a newer Lumigrid: update the game to play it.") \
    X(kCodeNoVersion, "code.no_version", "The code is damaged: it has no version this game knows.") \
    X(kCodeUnknownKind, "code.unknown_kind", "The code is of a kind of board this game does not know: update the game to play it.") \
    X(kCodeFieldsDamaged, "code.fields_damaged", "The code is damaged: its fields do not fit together.") \
    X(kCodeBoardSize, "code.board_size", "The code asks for a board of {0}x{1} cells; boards have {2} to {3} rows and columns.") \
    X(kCodeWordCount, "code.word_count", "The code asks for {0} words; a board holds 1 to {1}.") \
    X(kCodePuzzleWordCount, "code.puzzle_word_count", "The code's puzzle has {0} words; a puzzle has {1} to {2}.") \
    X(kCodeTitleDamaged, "code.title_damaged", "The code's title is damaged or longer than {0} characters.") \
    X(kCodeWordsDamaged, "code.words_damaged", "The code's words are damaged.") \
    X(kCodeWordLength, "code.word_length", "The code's word \"{0}\" is not {1} to {2} letters long.") \
    X(kWordsNotPlaced, "code.words_not_placed", "Could not place all the words on the board") \
    X(kCodeNoBoardBecause, "code.no_board_because", "No board could be made: {0}") \
    X(kCodeOtherWordsPuzzle, "code.other_words_puzzle", "This code was made with other words for the puzzle \"{0}\" than this game has: update the game, or ask for a new code.") \
    X(kCodeOtherWordsCategory, "code.other_words_category", "This code was made with other words for the category \"{0}\" than this game has: update the game, or ask for a new code.") \
    X(kCodeMissingCategory, "code.missing_category", "This code is for a category this game does not have (\"{0}\").") \
    X(kCodeMissingDifficulty, "code.missing_difficulty", "This code asks for a difficulty this game does not have.") \
    X(kCodeMissingLevel, "code.missing_level", "This code is for a level this game does not have.") \
    X(kCodeLevelUnreadable, "code.level_unreadable", "The level of this code cannot be read: {0}") \
    X(kCodeNoWordsPuzzle, "code.no_words_puzzle", "There are no words for the puzzle \"{0}\".") \
    X(kCodeNoWordsCategory, "code.no_words_category", "There are no words for the category \"{0}\".") \
    X(kCodeBreaksRule, "code.breaks_rule", "The board of this code breaks a rule: {0}") \
    X(kCodeWordsDoNotFit, "code.words_do_not_fit", "Not every word of this puzzle fits on its board.") \
    X(kCodeNotFair, "code.not_fair", "The board of this code is not fair to play: {0}") \
    X(kTitleUnreadable, "puzzle.title_unreadable", "The title is not readable text.") \
    X(kTitleMissing, "puzzle.title_missing", "Give the puzzle a title.") \
    X(kTitleTooLong, "puzzle.title_too_long", "The title is longer than {0} characters.") \
    X(kTitleBadCharacter, "puzzle.title_bad_character", "The title has a character it cannot show.") \
    X(kWordUnreadable, "puzzle.word_unreadable", "A word is not readable text.") \
    X(kWordBadLetter, "puzzle.word_bad_letter", "\"{0}\" has a letter the puzzle cannot use: {1}.") \
    X(kWordLength, "puzzle.word_length", "\"{0}\" is not {1} to {2} letters long.") \
    X(kWordPalindrome, "puzzle.word_palindrome", "\"{0}\" reads the same both ways, so it would be found twice.") \
    X(kWordTwice, "puzzle.word_twice", "\"{0}\" is in the list twice.") \
    X(kWordHides, "puzzle.word_hides", "\"{0}\" hides in \"{1}\".") \
    X(kWordBlocked, "puzzle.word_blocked", "\"{0}\" cannot be used in a puzzle.") \
    X(kPuzzleWordCount, "puzzle.word_count", "A puzzle has {0} to {1} words; this one has {2}.") \
    X(kPuzzleDoesNotFit, "puzzle.does_not_fit", "These words do not fit on one board: {0}") \
    /* ads */ \
    X(kYourPrivacy, "ads.privacy", "Your privacy") \
    X(kAdsThatSuit, "ads.question", "Ads that suit you?") \
    X(kAdsExplained, "ads.caption", "Free coins come from short ads. Personalised ads may use what the ad network knows about you; non-personalised ads do not.") \
    X(kPersonalisedAds, "ads.personalised", "Personalised ads") \
    X(kNonPersonalisedAds, "ads.non_personalised", "Non-personalised ads") \
    X(kThanks, "ads.thanks", "Thanks!") \
    X(kCoinsForAd, "ads.reward_caption", "coins for watching the ad") \
    X(kAdBadge, "ads.badge", "AD") \
    X(kLocalTestAd, "ads.local", "Local test ad") \
    X(kAdClosesIn, "ads.closes_in", "closes in {0} s") \
    /* notices and messages */ \
    X(kNotice, "notice.ribbon", "Notice") \
    X(kOkay, "notice.okay", "Okay") \
    X(kNoticeUpdate, "notice.update", "UPDATE") \
    X(kNoticeGetNow, "notice.get_now", "GET NOW") \
    X(kNoticeGo, "notice.go", "GO") \
    X(kQuit, "message.quit", "QUIT") \
    X(kCancelCaps, "message.cancel", "CANCEL") \
    X(kConnectionFailed, "message.offline", "Internet connection failed.\nPlease, check internet and try again.") \
    X(kBoardPutAside, "message.board_put_aside", "A saved board could not be restored and was put aside.\nA new board starts instead.") \
    X(kRankFailed, "message.rank_failed", "The leaderboard could not be loaded.\nPlease try again later.") \
    X(kServerSilent, "message.server_silent", "The game server is not answering.\nYour progress is kept on this device.") \
    X(kNicknameEmpty, "message.nickname_empty", "Nickname is empty. Please input again.") \
    X(kNicknameTooLong, "message.nickname_long", "Nickname exceed more than 20 character.") \
    X(kLinkNotOpened, "message.link_not_opened", "No browser could open the page.") \
    X(kDiskFull, "save.disk_full", "Progress cannot be saved:\nthe disk is full.") \
    X(kReadOnly, "save.read_only", "Progress cannot be saved:\nthe data folder is read-only.") \
    X(kCannotSave, "save.failed", "Progress cannot be saved right now.\nThe game keeps trying.") \
    X(kNoDailyPuzzle, "codes.no_daily", "There is no daily puzzle at this difficulty.") \
    X(kNoBoardForCode, "codes.no_board", "No board could be made for this code.") \
    X(kCannotReadLevel, "preview.unreadable", "Cannot read the level file") \
    X(kNotAValidBoard, "preview.invalid", "Not a valid board") \
    X(kWordsFound, "preview.found", "{0} of {1} words found")
// clang-format on

namespace lg::texts {

// Turns one list entry into one constant: X(kDaily, "daily.title", "Daily") becomes inline
// constexpr TextId kDaily{"daily.title", "Daily"}. The inline lets many source files include this
// header and still share a single definition of each constant. A TextId holds bare pointers, which
// is fine here because string literals live as long as the program. Key and English are both const
// char*, so the compiler accepts them in swapped order; keep the key second and the wording third
// in every entry. The semicolon is part of the macro, which is why the expansion below has none
// between entries.
#define LG_TEXT_DECLARE(name, key, english) inline constexpr TextId name{key, english};
// Passing a macro's name as X makes the list call it once per entry. The whole list is one logical
// line joined by backslashes: an entry in the middle that lacks its backslash ends the list there,
// and a comment inside must use the block form, because a line comment would swallow every entry
// after it. Commas inside a quoted text do not split the arguments. Two entries with the same
// constant name stop the build as a redefinition, but two with the same key compile and would
// share one translation. Equal English is no reason to merge entries: kTopBarLevel and kLevelTile
// both read "LEVEL {0}" yet have their own keys, so a language can word them differently.
LG_TEXTS(LG_TEXT_DECLARE)
#undef LG_TEXT_DECLARE

#define LG_TEXT_ITEM(name, key, english) TextId{key, english},
/// Every text, in the order above.
inline constexpr TextId kAll[] = {LG_TEXTS(LG_TEXT_ITEM)};
#undef LG_TEXT_ITEM

/// A category's name in the current language (its displayName in English).
inline std::string CategoryName(const std::string& saveId, const std::string& english) {
    // A saveId of "animals" looks up "category.animals", and without such an entry the result is a
    // copy of english. The id goes in exactly as given, case included, so the tables must spell it
    // the same way. Fixed entries such as "category.levels" use the same prefix, so both kinds of
    // key share one name space. The joined key is a temporary, which is enough because Get returns
    // its own string. That string belongs to the language of the moment: shown as a literal Label
    // it does not follow a later switch, so the caller has to ask again.
    return TextTable::Get("category." + saveId, english);
}

/// A difficulty's name in the current language.
inline std::string DifficultyName(const std::string& english) {
    // The key is derived from the English name itself, as there is no separate id to use. Renaming
    // a difficulty therefore changes its key as well: the language tables must be renamed along
    // with it, or the lookup finds nothing and the new English name is shown in every language.
    std::string key = "difficulty.";
    // Lowers only A to Z, by the distance between the two cases: 'H' is 72, 72 - 65 + 97 gives
    // 104, which is 'h'. "Hard" thus becomes "difficulty.hard". Everything else is kept, so a
    // space stays a space ("Very Hard" gives "difficulty.very hard") and the bytes of a non-ASCII
    // letter pass through untouched. Unlike std::tolower this does not depend on the C locale, so
    // a name gives the same key on every system. The cast brings the sum, which is an int, back to
    // char.
    for (char c : english) key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    // The fallback is the name as it came in, not the lowered copy, so a difficulty without a
    // translation still reads "Hard" with its capital. As with CategoryName, the result is a plain
    // string in the language current at the call; it carries no key, so a TranslatedText cannot
    // keep it up to date after a switch.
    return TextTable::Get(key, english);
}

}  // namespace lg::texts
