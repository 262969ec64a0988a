#include "tools/levels/content_builder.h"

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <set>

#include "engine/core/random.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator_worker.h"
#include "src/board/board_fairness.h"
#include "src/board/level_file_writer.h"
#include "src/support/text.h"
#include "protocol/letter_rule.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/seed_streams.h"

namespace lg {
namespace {

// One independent stream per (category seed, level, try, purpose).
std::uint64_t SeedFor(std::uint64_t seed, int level, int attempt, int purpose) {
    return seed_streams::SeedFor(seed, static_cast<std::uint64_t>(level), static_cast<std::uint64_t>(attempt),
                                 static_cast<std::uint64_t>(purpose));
}

struct Entry {
    std::string text;     // as in the word file, spaces included: what the word list shows
    std::u32string letters;  // as placed on the grid
};

bool Hides(const std::u32string& outer, const std::u32string& inner) {
    if (outer.find(inner) != std::u32string::npos) return true;
    return std::u32string(outer.rbegin(), outer.rend()).find(inner) != std::u32string::npos;
}

}  // namespace

ContentBuilder::ContentBuilder(const ContentManifest& manifest, std::vector<std::string> blocklist)
    : manifest_(manifest), blocklist_(std::move(blocklist)) {}

Result<std::vector<std::string>> ContentBuilder::Blocklist(const ContentManifest& english, const ContentManifest& language) {
    std::vector<std::string> files;
    if (!english.blocklistFile.empty()) files.push_back(english.PathOf(english.blocklistFile));
    if (language.language != "en" && !language.blocklistFile.empty()) files.push_back(language.PathOf(language.blocklistFile));
    std::vector<std::string> out;
    for (const std::string& file : files) {
        auto loaded = FairnessCheck::LoadBlocklist(file);
        if (!loaded) return Result<std::vector<std::string>>::Fail(loaded.error());
        for (const std::string& word : *loaded) out.push_back(language.language == "en" ? word : protocol::GridForm(word));
    }
    return out;
}

std::string ContentBuilder::FileName(int levelIndex) {
    std::string number = std::to_string(levelIndex + 1);
    if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
    return number + ".json";
}

Result<std::vector<std::string>> ContentBuilder::BuildCategory(const ContentManifest::Category& category,
                                                               const std::vector<std::string>& wordEntries) const {
    using R = Result<std::vector<std::string>>;
    const std::string where = "category " + category.saveId + ": ";

    // Entries that can ever be fair: three letters or more, one entry per letter sequence, and no
    // palindrome (it reads the same from both ends, so it would be found twice).
    std::vector<Entry> entries;
    std::set<std::u32string> seenLetters;
    for (const auto& entry : wordEntries) {
        // What the generator will place: the entry trimmed, then without its spaces.
        const std::string text(TrimWhitespace(entry));
        Entry e{text, Board::LettersOf(text)};
        if (e.letters.size() < 3 || !seenLetters.insert(e.letters).second) continue;
        if (std::equal(e.letters.begin(), e.letters.end(), e.letters.rbegin())) continue;
        entries.push_back(std::move(e));
    }
    const std::size_t n = entries.size();
    // Two words of which one hides the other (either way round) never share a board.
    std::vector<std::vector<bool>> clash(n, std::vector<bool>(n, false));
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            if (a != b && (Hides(entries[a].letters, entries[b].letters) || Hides(entries[b].letters, entries[a].letters)))
                clash[a][b] = true;

    const auto plans = manifest_.Plan(category.levels);
    std::vector<int> lastUsed(n, INT_MIN / 2);
    std::vector<std::string> files;
    for (int level = 0; level < category.levels; ++level) {
        const auto& plan = plans[static_cast<std::size_t>(level)];
        std::string text;
        for (int attempt = 0; attempt < manifest_.tries && text.empty(); ++attempt) {
            Rng pick(SeedFor(category.seed, level, attempt, 1));
            std::vector<std::pair<std::uint64_t, std::size_t>> order;
            for (std::size_t e = 0; e < n; ++e) {
                const std::uint64_t key = pick.NextU64();
                if (static_cast<int>(entries[e].letters.size()) > plan.maxLength || lastUsed[e] == level - 1) continue;
                order.push_back({key, e});
            }
            // The first half of the tries spread the words out (least recently used first); the
            // rest draw at random, in case that order keeps giving the same unplaceable set.
            const bool leastRecentFirst = attempt < (manifest_.tries + 1) / 2;
            std::sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
                if (leastRecentFirst && lastUsed[x.second] != lastUsed[y.second])
                    return lastUsed[x.second] < lastUsed[y.second];
                return x.first != y.first ? x.first < y.first : x.second < y.second;
            });
            std::vector<std::size_t> chosen;
            for (const auto& entry : order) {
                const std::size_t e = entry.second;  // a named copy: clang before 16 cannot capture a binding
                if (static_cast<int>(chosen.size()) == plan.words) break;
                if (std::none_of(chosen.begin(), chosen.end(), [&](std::size_t c) { return clash[c][e]; }))
                    chosen.push_back(e);
            }
            if (static_cast<int>(chosen.size()) < plan.words)
                return R::Fail(where + "level " + std::to_string(level + 1) + " needs " + std::to_string(plan.words) +
                               " words of at most " + std::to_string(plan.maxLength) + " letters, the word file offers " +
                               std::to_string(chosen.size()));

            BoardCreator::BoardConfig config;
            config.rows = plan.rows;
            config.cols = plan.cols;
            config.randomCharacters = manifest_.alphabet;
            config.algoTimeoutInMilliseconds = 0;
            config.numSamplesToGenerate = manifest_.attempts;
            config.allowedDirections = manifest_.DirectionsOf(level);
            config.random.Seed(SeedFor(category.seed, level, attempt, 2));
            std::map<std::u32string, std::string> shown;  // placed letters -> word file entry
            for (std::size_t e : chosen) {
                config.words.push_back(entries[e].text);
                shown[entries[e].letters] = entries[e].text;
            }
            auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
            worker->Run();
            const auto& result = worker->CompletedBoard();
            if (!result || static_cast<int>(result->words.size()) != plan.words) continue;

            Board board = *result;
            // The word list shows the entry as written ("ICE CREAM"); the grid holds its letters.
            for (auto& w : board.words) w = shown[Board::LettersOf(w)];
            for (auto& p : board.wordPlacements) p.word = shown[Board::LettersOf(p.word)];
            if (!MakeFair(board, SeedFor(category.seed, level, attempt, 3))) continue;
            if (auto problems = BoardChecker::CheckBoard(board); !problems.empty())
                return R::Fail(where + "level " + std::to_string(level + 1) + " breaks a placement rule: " + problems[0]);
            for (std::size_t e : chosen) lastUsed[e] = level;
            text = LevelFileWriter::Write(board);
        }
        if (text.empty())
            return R::Fail(where + "no fair " + std::to_string(plan.rows) + "x" + std::to_string(plan.cols) + " board of " +
                           std::to_string(plan.words) + " words for level " + std::to_string(level + 1) + " in " +
                           std::to_string(manifest_.tries) + " tries; raise \"tries\" or \"attempts\"");
        files.push_back(std::move(text));
    }
    return files;
}

// Redraws filler letters (cells no word lies on) that complete a second copy of a word or a
// blocked word. Fails when a violation lies wholly on placed letters: crossing words spell it, and
// only another arrangement helps.
bool ContentBuilder::MakeFair(Board& board, std::uint64_t seed) const {
    Rng rng(seed);
    return BoardFairness::Repair(board, blocklist_, manifest_.alphabet, rng).fair;
}

}  // namespace lg
