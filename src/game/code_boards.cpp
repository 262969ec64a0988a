/*
 * Turns a board code into the same board wherever the content is the same, and makes codes for
 * casual boards, levels, daily puzzles and players' own puzzles. A code is first checked against
 * the content by its fingerprint and becomes a recipe, either a finished level or a seeded search.
 * Build then runs the recipe, puts the display text of the words back and accepts or refuses the
 * result. Randomness comes from seeds in the code or derived from the date, so the order of draws
 * and the mixing constants are part of what a code means.
 */
#include "src/game/code_boards.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <utility>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "protocol/letter_rule.h"
#include "src/game/difficulty_info.h"
#include "engine/core/random.h"
#include "engine/core/utf8.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator_worker.h"
#include "src/board/board_fairness.h"
#include "src/game/word_file.h"
#include "src/support/partial_shuffle.h"
#include "src/support/texts.h"

namespace lg {
namespace {

// SplitMix64's finaliser: one stream per purpose of a seed, so one choice never shifts another.
std::uint64_t Mix(std::uint64_t x) {
    // Without this addition a zero input would stay zero through the shifts and multiplications.
    // Unsigned overflow wraps, so the result is the same on every platform.
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// These numbers go into the seeds: renumbering one changes the boards that existing codes give.
enum Stream : std::uint64_t { kPickWords = 1, kSearch = 2, kDailySeed = 3, kDailyCategory = 4, kSamples = 5 };

// Kind and stream enter in separate rounds. Combined in a single xor, kind 1 with stream 2 would
// equal kind 2 with stream 1 and share its random numbers.
std::uint64_t StreamSeed(std::uint32_t seed, std::uint64_t kind, Stream stream) {
    return Mix(Mix(Mix(seed) ^ kind) ^ stream);
}

// Every entry gets its own line end, so {"AB", "C"} and {"A", "BC"} give different text and thus
// different fingerprint input.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) {
        out += l;
        out.push_back('\n');
    }
    return out;
}

// "data" and "data/" both lead to "data/game.json"; an empty directory leaves the path relative to
// the working directory.
std::string ContentPath(const std::string& dir, const std::string& relative) {
    if (dir.empty()) return relative;
    return dir.back() == '/' ? dir + relative : dir + "/" + relative;
}

// Only ASCII spaces count. The bytes of a multi-byte UTF-8 letter are all above 0x7F, so testing
// single bytes cannot split a letter.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// Looks for the shorter word in both reading directions, as a drag may run either way: "CATS"
// contains "TAC". An empty word is contained in everything, so callers must leave empty ones out.
bool Contains(const std::u32string& longer, const std::u32string& shorter) {
    if (longer.find(shorter) != std::u32string::npos) return true;
    const std::u32string reversed(shorter.rbegin(), shorter.rend());
    return longer.find(reversed) != std::u32string::npos;
}

// Words a casual board draws, in the order the seed gives: every line passes the fairness rules
// with those drawn before it, as the game's own casual boards draw them.
std::vector<std::string> PickWords(const CodeContent& content, const CategoryInfo& category, int maxLength,
                                   int count, std::uint64_t seed) {
    // Every failure here, from a missing word file to an unreadable one, gives an empty list,
    // which PrepareFor reports as a code without words.
    if (!category.wordFile || count <= 0) return {};
    auto entries = WordFile::GridEntries(category.wordFile->text(), maxLength, category.language);
    if (!entries) return {};
    std::vector<std::string> words = std::move(*entries);
    std::vector<std::string> picked;
    // A generator of its own, seeded from the code, keeps the draw independent of any other random
    // numbers in the game.
    Rng rng(seed);
    PartialShuffle(words, [&](int lo, int hi) { return rng.Next(lo, hi); },
                   [&](const std::string& candidate) {
                       picked.push_back(candidate);
                       // The list was fair before the candidate joined, so a shorter result means
                       // the candidate clashes with it. The newcomer is the one removed, whichever
                       // word FairWords would drop, and earlier picks stay put. When the entries
                       // run out first, fewer than count words come back.
                       if (BoardFairness::FairWords(picked, content.blocklist).size() != picked.size())
                           picked.pop_back();
                       return static_cast<int>(picked.size()) < count;
                   });
    return picked;
}

BoardCreator::BoardConfig SearchConfig(const CodeContent& content, int rows, int cols, std::vector<std::string> words,
                                       std::uint64_t seed) {
    // Holds the settings that all searched kinds share. Directions and the full search stay at
    // their defaults here; PrepareFor changes them for difficulty boards only.
    BoardCreator::BoardConfig config;
    config.rows = rows;
    config.cols = cols;
    config.words = std::move(words);
    config.randomCharacters = content.characters;
    config.blocklist = content.blocklist;
    // A fixed count of attempts, never a clock: the board must not depend on the machine's speed.
    config.algoTimeoutInMilliseconds = 0;
    // The attempt count helps decide which board is found, so changing it can change the board of
    // an existing code.
    config.numSamplesToGenerate = CodeBoards::kAttempts;
    config.random.Seed(seed);
    return config;
}

// A whole sentence for each kind, so that every language words it its own way.
std::string Describe(const BoardCode& code, TextId forPuzzle, TextId forCategory) {
    // A made puzzle has no category to name, so its title stands in the message instead.
    return code.kind == BoardCode::Kind::Custom ? TextTable::Format(forPuzzle, {code.title})
                                                : TextTable::Format(forCategory, {code.category});
}

// A level's recipe already holds its board and skips the search. For the others the worker's
// result is read as soon as Run returns, so the caller waits for the whole search.
Result<Board> RunSearch(const CodeBoards::Recipe& recipe) {
    if (recipe.ready) return *recipe.ready;
    auto worker = std::make_shared<BoardCreatorWorker>(recipe.config);
    worker->Run();
    if (!worker->CompletedBoard()) {
        // The worker reports in English. The one message known here is swapped for the player's
        // language, and any other reason is passed on as it is.
        const std::string& why = worker->Error();
        return Result<Board>::Fail(TextTable::Format(
            texts::kCodeNoBoardBecause, {why == texts::kWordsNotPlaced.english ? TextTable::Get(texts::kWordsNotPlaced) : why}));
    }
    return *worker->CompletedBoard();
}

}  // namespace

// ------------------------------------------------------------------------------------- content

Result<CodeContent> CodeContent::Load(const std::string& contentDir) {
    using R = Result<CodeContent>;
    // Loading stops at the first problem and returns its text, so a caller never receives
    // half-filled content.
    const std::string path = ContentPath(contentDir, "game.json");
    auto text = ReadTextFile(path);
    if (!text) return R::Fail("Could not read " + path + ": " + text.error());
    auto root = JsonNode::Parse(*text);
    if (!root) return R::Fail(path + " is not valid JSON: " + root.error());
    const JsonNode section = (*root)["game_manager"];
    if (!section.IsObject()) return R::Fail(path + " has no \"game_manager\" section");
    CodeContent content;
    content.characters = section["characters"].AsString();
    // Leaving the blocklist out means an empty one. A list that is named but cannot be read fails
    // the load, because both the word draw and the fingerprints depend on it.
    if (section.Has("blocklist")) {
        const std::string listPath = ContentPath(contentDir, section["blocklist"].AsString());
        auto list = ReadTextFile(listPath);
        if (!list) return R::Fail("Could not read the blocklist " + listPath + ": " + list.error());
        auto words = BoardFairness::ParseBlocklist(*list);
        if (!words) return R::Fail("The blocklist " + listPath + " is not valid: " + words.error());
        content.blocklist = std::move(*words);
    }
    const JsonNode categories = section["categoryInfos"];
    for (int i = 0; i < categories.Count(); ++i) {
        const JsonNode entry = categories[i];
        CategoryInfo c;
        c.displayName = entry["displayName"].AsString();
        c.saveId = entry["saveId"].AsString();
        // An empty name leaves the word file null, which PickWords, Daily and the fingerprints
        // each check for.
        if (const std::string words = entry["wordFile"].AsString(); !words.empty())
            c.wordFile = TextAsset::FromFile(ContentPath(contentDir, words));
        // The setting names a folder, not single files. The order in which its files are listed
        // becomes the level index that a level code carries.
        if (const std::string folder = entry["levelFiles"].AsString(); !folder.empty())
            for (const std::string& file : ListFiles(ContentPath(contentDir, folder), ".json"))
                c.levelFiles.push_back(TextAsset::FromFile(file));
        content.categories.push_back(std::move(c));
    }
    const JsonNode difficulties = section["difficultyInfos"];
    for (int i = 0; i < difficulties.Count(); ++i) {
        // The position in this list is the difficulty number stored in codes, so reordering the
        // difficulties changes what existing codes refer to.
        std::string wrongDirections;
        DifficultyInfo d = ReadDifficultyInfo(difficulties[i], &wrongDirections);
        if (!wrongDirections.empty()) return R::Fail(path + ": difficulty \"" + d.name + "\": " + wrongDirections);
        content.difficulties.push_back(std::move(d));
    }
    return content;
}

// The pointer leads into the categories vector and a recipe may keep it, so the content must
// outlive the recipe and its list must not be changed meanwhile.
const CategoryInfo* CodeContent::FindCategory(const std::string& saveId) const {
    for (const auto& c : categories)
        if (c.saveId == saveId) return &c;
    return nullptr;
}

// ---------------------------------------------------------------------------------------- dates

std::int64_t CivilDate::DaysSinceEpoch() const {
    // The days-from-civil count of the proleptic Gregorian calendar.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day at the end of the year. Subtracting
    // 399 first makes the division round down for negative years: -1 belongs to era -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // March becomes 0 and February 11.
    const std::int64_t mp = (month + 9) % 12;
    // The fraction gives the days before a month in the March year: April is 1, and (153 + 2) / 5
    // = 31, the length of March.
    const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 1970-01-01 the sum is 4 * 146097 + 135080 = 719468, so the result is 0.
    return era * 146097 + doe - 719468;
}

// The exact inverse of DaysSinceEpoch. Parse relies on this to recognise days that do not exist.
CivilDate CivilDate::FromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Leap days are taken out before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; divided directly it would give 400, outside the era.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month fraction: day 30 gives 152 / 153 = 0, still March, and day 31 gives 157 /
    // 153 = 1, the first of April.
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the March year that began before them, so the calendar year
    // is one higher.
    const std::int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    return CivilDate{static_cast<int>(y), m, d};
}

CivilDate CivilDate::FromUnixSeconds(std::int64_t seconds) {
    // Division rounds toward zero, so times before 1970 need a step back: -1 second gives day 0
    // with remainder -1 and becomes 1969-12-31. Days are cut at midnight UTC.
    std::int64_t days = seconds / 86400;
    if (seconds % 86400 < 0) --days;
    return FromDays(days);
}

Result<CivilDate> CivilDate::Parse(const std::string& text) {
    using R = Result<CivilDate>;
    const auto bad = [&] { return R::Fail("\"" + text + "\" is not a date of the form YYYY-MM-DD"); };
    // Length and separators are checked before the digits are read, so the fixed positions below
    // always lie inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return bad();
    for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
        if (text[i] < '0' || text[i] > '9') return bad();
    const auto num = [&](std::size_t at, std::size_t n) {
        int v = 0;
        for (std::size_t i = 0; i < n; ++i) v = v * 10 + (text[at + i] - '0');
        return v;
    };
    CivilDate d{num(0, 4), num(5, 2), num(8, 2)};
    // The upper limit of the day is left to the round trip below, which knows the length of each
    // month.
    if (d.year < 2000 || d.month < 1 || d.month > 12 || d.day < 1) return bad();
    // A day past the end of its month counts on into the next one: 2027-02-30 comes back as
    // 2027-03-02, differs from the input and is refused.
    if (FromDays(d.DaysSinceEpoch()) != d) return R::Fail(text + " is not a day of the calendar");
    return d;
}

std::string CivilDate::ToString() const {
    const auto two = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    // Padding keeps the ten-character form that Parse expects.
    std::string y = std::to_string(year);
    while (y.size() < 4) y = "0" + y;
    return y + "-" + two(month) + "-" + two(day);
}

// ---------------------------------------------------------------------------------- fingerprints

std::uint16_t CodeBoards::CategoryFingerprint(const CodeContent& content, const CategoryInfo& category) {
    // Covers what the word draw reads from the content. After a change to the letters, the
    // blocklist or the word file, the same seed could draw other words, so older codes must stop
    // matching.
    const std::string blocked = Join(content.blocklist);
    const std::string& words = category.wordFile ? category.wordFile->text() : std::string();
    return BoardCode::Fingerprint({content.characters, blocked, category.saveId, words});
}

std::uint16_t CodeBoards::CustomFingerprint(const CodeContent& content) {
    // The words of a made puzzle travel in its code, so only the letters and the blocklist can
    // change its board. Editing a category leaves such codes valid.
    const std::string blocked = Join(content.blocklist);
    return BoardCode::Fingerprint({content.characters, blocked});
}

// Each level stands for itself: editing one level's file does not spoil the codes of the others.
std::uint16_t CodeBoards::LevelFingerprint(const std::string& levelText) { return BoardCode::Fingerprint({levelText}); }

std::uint16_t CodeBoards::ContentVersion(const CodeContent& content) {
    // Takes in all categories and the difficulties' sizes, in their order, because Daily picks
    // among them. Changed content therefore leads to other daily puzzles.
    std::vector<std::string> parts{content.characters, Join(content.blocklist)};
    for (const auto& c : content.categories) {
        parts.push_back(c.saveId);
        parts.push_back(c.wordFile ? c.wordFile->text() : std::string());
    }
    for (const auto& d : content.difficulties)
        parts.push_back(d.name + " " + std::to_string(d.boardRowSize) + " " + std::to_string(d.boardColumnSize) + " " +
                        std::to_string(d.maxWords) + " " + std::to_string(d.maxWordLength));
    // The views point into the strings of parts, so they are taken only once that list is
    // complete; growing it later could leave them dangling.
    std::vector<std::string_view> views(parts.begin(), parts.end());
    return BoardCode::Fingerprint(views);
}

// --------------------------------------------------------------------------------------- recipes

Result<CodeBoards::Recipe> CodeBoards::Prepare(const BoardCode& code, const CodeContent& content) {
    // The empty category only says that none is given, so PrepareFor looks it up in the content.
    // Its address is never kept, so the temporary may end with this call.
    return PrepareFor(code, content, CategoryInfo{});
}

Result<CodeBoards::Recipe> CodeBoards::PrepareFor(const BoardCode& code, const CodeContent& content,
                                                  const CategoryInfo& given) {
    using R = Result<Recipe>;
    Recipe recipe;
    recipe.code = code;
    const auto otherContent = [&] {
        return R::Fail(Describe(code, texts::kCodeOtherWordsPuzzle, texts::kCodeOtherWordsCategory));
    };
    if (code.kind != BoardCode::Kind::Custom) {
        // A given category with an id wins over the one named in the code. The recipe keeps a
        // pointer to it, so the caller must keep that object alive as long as the recipe is used.
        recipe.category = !given.saveId.empty() ? &given : content.FindCategory(code.category);
        if (!recipe.category) return R::Fail(TextTable::Format(texts::kCodeMissingCategory, {code.category}));
    }
    switch (code.kind) {
        case BoardCode::Kind::Difficulty: {
            // The number comes from the code and is used as an index below, so both ends of the
            // range are checked first.
            if (code.difficulty < 0 || code.difficulty >= static_cast<int>(content.difficulties.size()))
                return R::Fail(TextTable::Get(texts::kCodeMissingDifficulty));
            // The fingerprint is compared before any word is drawn: with other content the seed
            // would quietly give a different board from the one shared.
            if (code.content != CategoryFingerprint(content, *recipe.category)) return otherContent();
            const DifficultyInfo& d = content.difficulties[static_cast<std::size_t>(code.difficulty)];
            auto words = PickWords(content, *recipe.category, d.maxWordLength, d.maxWords,
                                   StreamSeed(code.seed, static_cast<std::uint64_t>(code.kind), kPickWords));
            recipe.config = SearchConfig(content, d.boardRowSize, d.boardColumnSize, std::move(words),
                                         StreamSeed(code.seed, static_cast<std::uint64_t>(code.kind), kSearch));
            // The difficulty's directions came with the second version of the codes; a code made
            // before them still gives its board, searched in all eight.
            if (code.version >= 2) recipe.config.allowedDirections = d.allowedDirections;
            // As every casual board: when the attempts leave a word out, the full search (which
            // counts its steps, not time) places them all whenever they fit. Only here, where the
            // content sizes the board for its words: a size or a made puzzle from a code is
            // outside input, and proving that its words cannot fit could take without end.
            recipe.config.fullSearchWhenAttemptsFail = true;
            break;
        }
        case BoardCode::Kind::Size: {
            if (code.content != CategoryFingerprint(content, *recipe.category)) return otherContent();
            // Words lie in straight lines, so none can be longer than the longer side: a 6 by 10
            // board takes words of up to 10 letters, or fewer where kMaxWordLetters is lower.
            const int maxLength = std::min(BoardCode::kMaxWordLetters, std::max(code.rows, code.cols));
            auto words = PickWords(content, *recipe.category, maxLength, code.wordCount,
                                   StreamSeed(code.seed, static_cast<std::uint64_t>(code.kind), kPickWords));
            recipe.config = SearchConfig(content, code.rows, code.cols, std::move(words),
                                         StreamSeed(code.seed, static_cast<std::uint64_t>(code.kind), kSearch));
            break;
        }
        case BoardCode::Kind::Custom: {
            if (code.content != CustomFingerprint(content)) return otherContent();
            auto title = CheckPuzzleTitle(code.title);
            if (!title) return R::Fail(title.error());
            // The same check ran when the puzzle was made and returns words in their normal form,
            // so an unaltered code comes through it unchanged.
            auto words = CheckPuzzleWords(content, code.words);
            if (!words) return R::Fail(words.error());
            // The code holds them as the maker's game wrote them; anything else is a forged code.
            if (*words != code.words || *title != code.title) return R::Fail(TextTable::Get(texts::kCodeWordsDamaged));
            // Must be read before the next statement moves the words away. It makes Accept refuse
            // a board that leaves out one of the puzzle's words.
            recipe.requiredWords = words->size();
            recipe.config = SearchConfig(content, code.rows, code.cols, std::move(*words),
                                         StreamSeed(code.seed, static_cast<std::uint64_t>(code.kind), kSearch));
            break;
        }
        case BoardCode::Kind::Level: {
            // The level's entry may be null even when the index is in range, so both are tested
            // before its text is read.
            if (code.level < 0 || code.level >= static_cast<int>(recipe.category->levelFiles.size()) ||
                !recipe.category->levelFiles[static_cast<std::size_t>(code.level)])
                return R::Fail(TextTable::Get(texts::kCodeMissingLevel));
            const std::string& text = recipe.category->levelFiles[static_cast<std::size_t>(code.level)]->text();
            // Compared on the raw text before parsing, so a level that was edited is reported as
            // different content, not as unreadable.
            if (code.content != LevelFingerprint(text)) return otherContent();
            auto board = Board::FromText(text);
            if (!board) return R::Fail(TextTable::Format(texts::kCodeLevelUnreadable, {board.error()}));
            recipe.ready = std::move(*board);
            break;
        }
    }
    // A searched board needs at least one word. This also catches a word file that could not be
    // read, for which PickWords returned an empty list.
    if (!recipe.ready && recipe.config.words.empty()) return R::Fail(Describe(code, texts::kCodeNoWordsPuzzle, texts::kCodeNoWordsCategory));
    return recipe;
}

// Checks run from the grid's own rules to the fairness rules, and the first problem found is the
// one the player is told.
Status CodeBoards::Accept(const Board& board, const Recipe& recipe, const CodeContent& content) {
    if (auto problems = BoardChecker::CheckBoard(board); !problems.empty())
        return Status::Fail(TextTable::Format(texts::kCodeBreaksRule, {problems.front()}));
    // A difficulty or size board may come out with fewer words than were drawn, but never with
    // none; a made puzzle needs them all.
    if (board.words.size() < recipe.requiredWords || board.words.empty())
        return Status::Fail(TextTable::Get(texts::kCodeWordsDoNotFit));
    // A level is taken as it was written, so the fairness rules for searched boards do not apply
    // to it.
    if (recipe.ready) return Status::Ok();
    if (auto problems = BoardFairness::Problems(board, content.blocklist); !problems.empty())
        return Status::Fail(TextTable::Format(texts::kCodeNotFair, {problems.front()}));
    return Status::Ok();
}

// Runs every stage in the caller's thread, and the first stage that fails supplies the error.
Result<Board> CodeBoards::Build(const BoardCode& code, const CodeContent& content) {
    auto recipe = Prepare(code, content);
    if (!recipe) return Result<Board>::Fail(recipe.error());
    auto board = RunSearch(*recipe);
    if (!board) return board;
    // Done before the board is accepted and returned, so callers see "ICE CREAM" and not the bare
    // letters of the grid. A level keeps the text from its own file.
    if (!recipe->ready) RestoreWordText(*board, recipe->config.words);
    if (auto accepted = Accept(*board, *recipe, content); !accepted) return Result<Board>::Fail(accepted.error());
    if (code.kind == BoardCode::Kind::Difficulty) board->difficultyIndex = code.difficulty;
    return board;
}

// ----------------------------------------------------------------------------------------- codes

BoardCode CodeBoards::ForDifficulty(const CodeContent& content, const CategoryInfo& category, int difficulty,
                                    std::uint32_t seed) {
    BoardCode code;
    code.kind = BoardCode::Kind::Difficulty;
    code.category = category.saveId;
    code.difficulty = difficulty;
    code.seed = seed;
    // The fingerprint does not cover the difficulty number. That is why casual play can build with
    // a list of one difficulty and renumber the code afterwards without making it stale.
    code.content = CategoryFingerprint(content, category);
    return code;
}

BoardCode CodeBoards::ForLevel(const CategoryInfo& category, int levelIndex) {
    BoardCode code;
    code.kind = BoardCode::Kind::Level;
    code.category = category.saveId;
    code.level = levelIndex;
    // An index without a level leaves the fingerprint at its default. PrepareFor refuses such a
    // code for its missing level before it compares fingerprints.
    if (levelIndex >= 0 && levelIndex < static_cast<int>(category.levelFiles.size()) &&
        category.levelFiles[static_cast<std::size_t>(levelIndex)])
        code.content = LevelFingerprint(category.levelFiles[static_cast<std::size_t>(levelIndex)]->text());
    return code;
}

Result<BoardCode> CodeBoards::Daily(const CodeContent& content, const CivilDate& date, int difficulty) {
    using R = Result<BoardCode>;
    if (difficulty < 0 || difficulty >= static_cast<int>(content.difficulties.size()))
        return R::Fail("There is no difficulty " + std::to_string(difficulty) + " in this game.");
    // Categories without words are left out first, so the daily pick never lands on one that
    // cannot fill a board.
    std::vector<const CategoryInfo*> withWords;
    for (const auto& c : content.categories)
        if (c.wordFile && !c.wordFile->text().empty()) withWords.push_back(&c);
    if (withWords.empty()) return R::Fail("This game has no category to make a daily puzzle from.");
    const std::uint64_t day = static_cast<std::uint64_t>(date.DaysSinceEpoch());
    // The content version sits 40 bits up, clear of the day number, so neither can cancel the
    // other: the same day with other content starts from another base.
    const std::uint64_t base = Mix(day ^ (static_cast<std::uint64_t>(ContentVersion(content)) << 40));
    // Every difficulty of a day shares its category, so the day has one theme.
    const std::uint64_t pick = Mix(base ^ kDailyCategory);
    const CategoryInfo& category = *withWords[static_cast<std::size_t>(pick % withWords.size())];
    // The shift keeps the difficulty clear of the stream number. Without it, difficulty 7 would
    // turn stream 3 into 3 ^ 7 = 4, the value that picks the category.
    const auto seed = static_cast<std::uint32_t>(Mix(base ^ kDailySeed ^ (static_cast<std::uint64_t>(difficulty) << 8)));
    return ForDifficulty(content, category, difficulty, seed);
}

// ------------------------------------------------------------------------------------ made puzzles

Result<std::string> CodeBoards::CheckPuzzleTitle(const std::string& title) {
    using R = Result<std::string>;
    // Trimming comes first, so a title made only of spaces counts as missing. The trimmed text is
    // what gets returned and stored in the code.
    std::string t = Trim(title);
    std::u32string letters;
    if (!utf8::Decode(t, &letters)) return R::Fail(TextTable::Get(texts::kTitleUnreadable));
    if (letters.empty()) return R::Fail(TextTable::Get(texts::kTitleMissing));
    // The limit counts letters, not bytes, so an accented letter of two bytes uses up one place.
    if (letters.size() > static_cast<std::size_t>(BoardCode::kMaxTitleLength))
        return R::Fail(TextTable::Format(texts::kTitleTooLong, {std::to_string(BoardCode::kMaxTitleLength)}));
    // Refuses the control characters, line breaks and tabs among them, from 0 to 0x1F and from
    // 0x7F to 0x9F.
    for (char32_t c : letters)
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return R::Fail(TextTable::Get(texts::kTitleBadCharacter));
    return t;
}

Result<std::vector<std::string>> CodeBoards::CheckPuzzleWords(const CodeContent& content,
                                                              const std::vector<std::string>& input) {
    using R = Result<std::vector<std::string>>;
    std::u32string alphabet;
    utf8::Decode(content.characters, &alphabet);
    // The two lists run in step: letters[i] holds the bare letters of words[i]. The comparisons
    // use the first and the messages show the second.
    std::vector<std::string> words;
    std::vector<std::u32string> letters;
    for (const auto& raw : input) {
        if (!utf8::IsValid(raw)) return R::Fail(TextTable::Get(texts::kWordUnreadable));
        // One space between the parts of a two-word name ("ICE CREAM"), as the word files write
        // them; the grid holds the letters without it.
        std::string w;
        // A space is dropped at the start and after another space, so "ICE", two spaces and
        // "CREAM" become "ICE CREAM". Trim has already removed any at the end.
        for (char c : protocol::GridForm(Trim(raw)))
            if (!(IsSpace(c) && (w.empty() || w.back() == ' '))) w.push_back(IsSpace(c) ? ' ' : c);
        // Blank entries are skipped without an error and do not count toward the number of words.
        if (w.empty()) continue;
        const std::u32string l = Board::LettersOf(w);
        for (char32_t c : l)
            if (alphabet.find(c) == std::u32string::npos)
                return R::Fail(TextTable::Format(texts::kWordBadLetter, {w, Board::DescribeLetter(c)}));
        if (l.size() < static_cast<std::size_t>(BoardCode::kMinWordLetters) ||
            l.size() > static_cast<std::size_t>(BoardCode::kMaxWordLetters))
            return R::Fail(TextTable::Format(texts::kWordLength, {w, std::to_string(BoardCode::kMinWordLetters),
                                                            std::to_string(BoardCode::kMaxWordLetters)}));
        // A palindrome reads the same from both ends, so its place on the grid would have no
        // definite direction.
        if (std::equal(l.begin(), l.end(), l.rbegin()))
            return R::Fail(TextTable::Format(texts::kWordPalindrome, {w}));
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // Equality is tested first, because equal words also contain each other and would be
            // reported as hiding instead of as repeated. After it, both orders are tried: "ART" is
            // refused after "CART", and "CART" after "ART".
            if (letters[i] == l) return R::Fail(TextTable::Format(texts::kWordTwice, {w}));
            if (Contains(letters[i], l)) return R::Fail(TextTable::Format(texts::kWordHides, {w, words[i]}));
            if (Contains(l, letters[i])) return R::Fail(TextTable::Format(texts::kWordHides, {words[i], w}));
        }
        // An empty blocklist entry must be passed over, since it would be found in every word and
        // refuse the whole puzzle.
        for (const auto& blocked : content.blocklist)
            if (const std::u32string b = Board::LettersOf(utf8::ToUpper(blocked)); !b.empty() && Contains(l, b))
                return R::Fail(TextTable::Format(texts::kWordBlocked, {w}));
        words.push_back(std::move(w));
        letters.push_back(std::move(l));
    }
    // Counted only now, after blank entries have dropped out.
    if (words.size() < static_cast<std::size_t>(BoardCode::kMinCustomWords) ||
        words.size() > static_cast<std::size_t>(BoardCode::kMaxCustomWords))
        return R::Fail(TextTable::Format(texts::kPuzzleWordCount, {std::to_string(BoardCode::kMinCustomWords),
                                                            std::to_string(BoardCode::kMaxCustomWords),
                                                            std::to_string(words.size())}));
    return words;
}

Result<BoardCode> CodeBoards::MakePuzzle(const CodeContent& content, const std::string& title,
                                         const std::vector<std::string>& input, std::uint32_t seed) {
    using R = Result<BoardCode>;
    auto checkedTitle = CheckPuzzleTitle(title);
    if (!checkedTitle) return R::Fail(checkedTitle.error());
    auto words = CheckPuzzleWords(content, input);
    if (!words) return R::Fail(words.error());
    // These two figures set the first size tried: 60 letters with a longest word of 8 give
    // ceil(sqrt(120)) = 11, so the side starts at 11.
    std::size_t letters = 0, longest = 0;
    for (const auto& w : *words) {
        const std::size_t n = Board::LettersOf(w).size();
        letters += n;
        longest = std::max(longest, n);
    }
    // About half the cells hold words on a comfortable board; a side never below the longest word.
    int side = std::max<int>(static_cast<int>(longest), static_cast<int>(std::ceil(std::sqrt(2.0 * letters))));
    // Few short words still get a 6 by 6 board, and the start never lies beyond the largest side,
    // so the loop below runs at least once.
    side = std::clamp(side, 6, BoardCode::kMaxSide);
    BoardCode code;
    code.kind = BoardCode::Kind::Custom;
    code.title = *checkedTitle;
    code.words = *words;
    code.seed = seed;
    code.content = CustomFingerprint(content);
    std::string lastError;
    // Each size is tried with the same seed until one builds and passes Accept. The board itself
    // is thrown away: only the code is returned, and it gives that board again. If every size
    // fails, the message carries the reason from the largest.
    for (; side <= BoardCode::kMaxSide; ++side) {
        code.rows = side;
        code.cols = side;
        auto board = Build(code, content);
        if (board) return code;
        lastError = board.error();
    }
    return R::Fail(TextTable::Format(texts::kPuzzleDoesNotFit, {lastError}));
}

// --------------------------------------------------------------------------------------- samples

void CodeBoards::RestoreWordText(Board& board, const std::vector<std::string>& words) {
    // Keyed by the bare letters, so "ICECREAM" on the board finds "ICE CREAM". When two entries
    // have the same letters the first one stays.
    std::map<std::u32string, std::string> shown;
    for (const auto& w : words) shown.emplace(Board::LettersOf(Trim(w)), Trim(w));
    // A word without an entry in the map keeps its text.
    const auto restore = [&](std::string& word) {
        if (auto it = shown.find(Board::LettersOf(word)); it != shown.end()) word = it->second;
    };
    // The list, the placements and the found words must all change together, or the same word
    // would no longer match between them.
    for (auto& w : board.words) restore(w);
    for (auto& p : board.wordPlacements) restore(p.word);
    // Elements of a set cannot be changed in place, so the found words are collected in a new one.
    std::set<std::string> found;
    for (std::string w : board.foundWords) {
        restore(w);
        found.insert(std::move(w));
    }
    board.foundWords = std::move(found);
}

std::string CodeBoards::RecordText(const Board& board) { return board.ToJson().Dump(); }

// Writes one line per date and difficulty: the date, the number, the code, then the board or the
// refusal. The dates cover leap days, turns of the year, the end of 32-bit time in January 2038,
// and February 2100, which has no leap day.
std::string CodeBoards::DailySampleRecords(const CodeContent& content) {
    std::string out;
    for (const char* text : {"2000-02-29", "2027-01-04", "2027-12-31", "2028-01-01", "2028-02-29", "2028-03-01",
                             "2038-01-19", "2038-01-20", "2100-02-28", "2100-03-01"}) {
        // Read without a check because the dates above are fixed and valid.
        const CivilDate date = *CivilDate::Parse(text);
        for (int d = 0; d < static_cast<int>(content.difficulties.size()); ++d) {
            auto code = Daily(content, date, d);
            if (!code) continue;
            auto board = Build(*code, content);
            out += std::string(text) + "\t" + std::to_string(d) + "\t" + code->Encode() + "\t" +
                   (board ? RecordText(*board) : "refused: " + board.error()) + "\n";
        }
    }
    return out;
}

std::string CodeBoards::SampleRecords(const CodeContent& content, int count) {
    std::string out;
    // The fixed seed makes the list repeatable. Every sample draws from this one generator, so
    // adding or reordering a draw changes the samples after it.
    Rng rng(Mix(kSamples));
    const int difficulties = static_cast<int>(content.difficulties.size());
    std::vector<const CategoryInfo*> categories;
    for (const auto& c : content.categories)
        if (c.wordFile) categories.push_back(&c);
    // Both counts serve as divisors below, so neither may be zero.
    if (categories.empty() || difficulties == 0) return out;
    for (int i = 0; i < count; ++i) {
        const CategoryInfo& category = *categories[static_cast<std::size_t>(i) % categories.size()];
        const auto seed = static_cast<std::uint32_t>(rng.NextU64());
        BoardCode code;
        // Of every eight samples six are difficulty boards, one has a size of its own and one is a
        // made puzzle.
        switch (i % 8) {
            case 6: {  // a size of its own
                // The code starts as a difficulty code because a size code carries the same
                // category fingerprint; only the kind and the measures are replaced.
                code = ForDifficulty(content, category, 0, seed);
                code.kind = BoardCode::Kind::Size;
                code.rows = rng.Next(6, 16);
                code.cols = rng.Next(6, 16);
                code.wordCount = rng.Next(3, 15);
                break;
            }
            case 7: {  // a made puzzle from the category's words
                // The seed is mixed here so that drawing the words does not repeat the numbers of
                // a generator started from the plain seed.
                auto words = PickWords(content, category, 10, 3 + rng.Next(0, 8), Mix(seed));
                auto made = MakePuzzle(content, "Puzzle " + std::to_string(i), words, seed);
                if (!made) {
                    out += "-\t" + made.error() + "\n";
                    // Goes on with the next sample, passing over the Build below: a refused puzzle
                    // has no code, so its line starts with a dash.
                    continue;
                }
                code = *made;
                break;
            }
            default: code = ForDifficulty(content, category, i % difficulties, seed); break;
        }
        const std::string text = code.Encode();
        auto board = Build(code, content);
        // A refusal is written out like a board, so a change in which codes are refused also shows
        // up in the records.
        out += text + "\t" + (board ? RecordText(*board) : "refused: " + board.error()) + "\n";
    }
    return out;
}

}  // namespace lg
