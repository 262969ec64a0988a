// generate: writes level files with every word placed. The search runs with a seeded generator and
// a fixed number of attempts, never a clock budget, so the same arguments always write the same files.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/board/board_creator_worker.h"
#include "src/board/level_file_writer.h"
#include "src/support/partial_shuffle.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/level_files.h"
#include "tools/levels/console_progress_bar.h"
#include "tools/levels/seed_streams.h"
#include "tools/levels/word_pool.h"

namespace lg {
namespace {

// Validates the arguments, loads the word pool and then makes the boards one at a time: draw a
// word set, let BoardCreatorWorker place it, and retry with another set until all the words fit. A
// finished board passes BoardChecker before it is written. Each random stream is seeded from the
// seed, board number, try number and a purpose, so a board does not depend on the ones made before
// it. A failure ends the run, and files written earlier stay in the folder.
const char kUsage[] =
    "Usage: lumigrid-levels generate --words FILE --rows R --cols C --words-per-board K\n"
    "                                [--max-length L] --count N --seed S --out DIR\n"
    "                                [--attempts A] [--tries T] [--alphabet LETTERS] [--prefix NAME]\n"
    "\n"
    "Writes N level files DIR/NAME001.json ... (board records without \"difficultyIndex\",\n"
    "\"foundWords\" and \"letterHintsUsed\"), each an R x C grid holding K distinct words of the\n"
    "word file, all of them placed. The same arguments always write the same files.\n"
    "\n"
    "  --words FILE          word file in UTF-8, one entry per line (empty and repeated lines are skipped)\n"
    "  --rows R, --cols C    grid size (1 to 1024 each, at most 262144 cells: 512 x 512)\n"
    "  --words-per-board K   words hidden in each board\n"
    "  --max-length L        longest entry taken from the word file (default: the larger of R and C)\n"
    "  --count N             number of level files\n"
    "  --seed S              seed of every random choice\n"
    "  --out DIR             output folder (created when missing)\n"
    "  --attempts A          placement attempts per word set (default 100)\n"
    "  --tries T             word sets tried per board before giving up (default 50)\n"
    "  --alphabet LETTERS    letters that fill the free cells, UTF-8 (default A to Z)\n"
    "  --prefix NAME         file name prefix (default \"level_\")\n";

using seed_streams::SeedFor;

int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"words", "rows", "cols", "words-per-board", "max-length", "count", "seed", "out",
                              "attempts", "tries", "alphabet", "prefix"});
    std::int64_t rows = 0, cols = 0, perBoard = 0, maxLength = 0, count = 0, seed = 0, attempts = 100, tries = 50;
    // The && chain stops at the first option that fails, so error() describes that one.
    const bool parsed = opt.ok() && opt.Int("rows", &rows, true, 1, BoardCreatorWorker::kMaxSide) &&
                        opt.Int("cols", &cols, true, 1, BoardCreatorWorker::kMaxSide) &&
                        opt.Int("words-per-board", &perBoard, true, 1, 100000) &&
                        opt.Int("count", &count, true, 1, 1000000) &&
                        opt.Int("seed", &seed, true, INT64_MIN, INT64_MAX) &&
                        opt.Int("attempts", &attempts, false, 1, 1000000) && opt.Int("tries", &tries, false, 1, 1000000);
    // Has to come after rows and cols are parsed and before --max-length is read, because it
    // supplies the default: a 10 x 15 grid takes entries of up to 15 letters, the longest straight
    // line along a side.
    maxLength = std::max(rows, cols);
    if (!parsed || !opt.Int("max-length", &maxLength, false, 1, 100000)) {
        ctx.err << "generate: " << opt.error() << "\n(see lumigrid-levels generate --help)\n";
        return 2;
    }
    if (!opt.positionals().empty()) {
        ctx.err << "generate: unexpected argument '" << opt.positionals()[0] << "'\n";
        return 2;
    }
    // The side limits alone would let through 1024 x 1024 = 1048576 cells, so the product is
    // checked as well. 1024 x 256 = 262144 just passes, 1024 x 257 does not.
    if (rows * cols > BoardCreatorWorker::kMaxCells) {
        ctx.err << "generate: --rows " << rows << " --cols " << cols << " is " << rows * cols
                << " cells; a board has at most " << BoardCreatorWorker::kMaxCells << " (512 x 512)\n";
        return 2;
    }
    // The required numbers were enforced by Int; Text has no such check, so the two required text
    // options are tested here.
    for (const char* required : {"words", "out"})
        if (!opt.Has(required)) {
            ctx.err << "generate: option --" << required << " is required\n(see lumigrid-levels generate --help)\n";
            return 2;
        }
    const std::string alphabet = opt.Text("alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (alphabet.empty()) {
        ctx.err << "generate: --alphabet needs at least one letter\n";
        return 2;
    }
    // Decoded only to reject malformed text early; the board configuration receives the original
    // string.
    if (const auto letters = utf8::Decode(alphabet); !letters) {
        ctx.err << "generate: --alphabet is not UTF-8 text (" << letters.error() << ")\n";
        return 2;
    }
    const std::string prefix = opt.Text("prefix", "level_");
    const std::string outDir = opt.Text("out");

    auto pool = WordPool::Load(opt.Text("words"), static_cast<int>(maxLength));
    if (!pool) {
        ctx.err << "generate: " << pool.error() << "\n";
        return 1;
    }
    // A set needs perBoard different entries, so a smaller pool could never fill a board however
    // many tries are made.
    if (static_cast<std::int64_t>(pool->size()) < perBoard) {
        ctx.err << "generate: the word file has " << pool->size() << " usable entries of at most " << maxLength
                << " characters, fewer than --words-per-board " << perBoard << "\n";
        return 1;
    }
    std::error_code ec;
    // With an error_code the call reports failure instead of throwing, and a folder that already
    // exists is no error.
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        ctx.err << "generate: cannot create " << outDir << ": " << ec.message() << "\n";
        return 1;
    }

    // One width for the whole run, at least 3, keeps the names in number order when sorted as
    // text: a count of 50 gives 007, a count of 12000 gives 00007.
    const int digits = std::max<int>(3, static_cast<int>(std::to_string(count).size()));
    ConsoleProgressBar bar(ctx.err, ctx.interactive, static_cast<long>(count), "boards");
    std::vector<int> order(pool->size());
    for (std::int64_t i = 0; i < count; ++i) {
        std::shared_ptr<Board> board;
        // Ends at the first try that yields a board. Since the try number is part of the seed,
        // raising --tries leaves boards that already succeeded as they were.
        for (std::int64_t t = 0; t < tries && !board; ++t) {
            // Pick the words with a partial Fisher-Yates shuffle, as the game picks a casual board's.
            Rng pick(SeedFor(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(t), 1));
            // Back to 0, 1, 2 and so on before each draw. Without this the picks would start from
            // the previous shuffle's order, and a board's words would depend on earlier boards and
            // tries.
            for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<int>(k);
            BoardCreator::BoardConfig config;
            config.rows = static_cast<int>(rows);
            config.cols = static_cast<int>(cols);
            config.randomCharacters = alphabet;
            // No time limit; numSamplesToGenerate bounds the search instead, so a slow machine
            // gives the same board as a fast one.
            config.algoTimeoutInMilliseconds = 0;
            config.numSamplesToGenerate = static_cast<int>(attempts);
            // Purpose 2 keeps placement apart from the word draw, which uses purpose 1, so the
            // number of draws spent picking words does not shift the placement.
            config.random.Seed(SeedFor(static_cast<std::uint64_t>(seed), static_cast<std::uint64_t>(i), static_cast<std::uint64_t>(t), 2));
            // The callback returns whether more entries are wanted. With perBoard 3 it returns
            // true after the first and second word and false after the third, which ends the
            // shuffle early.
            if (perBoard > 0)
                PartialShuffle(order, [&pick](int lo, int hi) { return pick.Next(lo, hi); }, [&](int entry) {
                    config.words.push_back((*pool)[static_cast<std::size_t>(entry)]);
                    return static_cast<std::int64_t>(config.words.size()) < perBoard;
                });
            auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
            worker->Run();
            const auto& result = worker->CompletedBoard();
            // The worker may return a board that holds fewer words than asked for; such a board
            // counts as a failed try.
            if (result && static_cast<std::int64_t>(result->words.size()) == perBoard) board = result;
        }
        if (!board) {
            bar.Clear();
            ctx.err << "generate: board " << (i + 1) << ": no word set of " << perBoard << " words fitted a " << rows << "x"
                    << cols << " grid in " << tries << " tries of " << attempts
                    << " attempts; use a larger grid, fewer or shorter words, or more --attempts\n";
            return 1;
        }
        // Checked before writing, so a board that breaks a rule stops the run and never reaches
        // the folder.
        const auto problems = BoardChecker::CheckBoard(*board);
        if (!problems.empty()) {
            bar.Clear();
            ctx.err << "generate: board " << (i + 1) << " breaks a placement rule: " << problems[0] << "\n";
            return 1;
        }
        std::string number = std::to_string(i + 1);
        // Pads with zeros up to the common width: with digits 3, "7" gets two zeros and becomes
        // "007".
        number.insert(0, static_cast<std::size_t>(std::max<int>(0, digits - static_cast<int>(number.size()))), '0');
        const std::string path = (std::filesystem::path(outDir) / (prefix + number + ".json")).string();
        if (auto written = LevelFiles::Write(path, LevelFileWriter::Write(*board)); !written) {
            bar.Clear();
            ctx.err << "generate: " << written.error() << "\n";
            return 1;
        }
        bar.Update(static_cast<long>(i + 1));
    }
    bar.Clear();
    ctx.out << "wrote " << count << " level files to " << outDir << "\n";
    return 0;
}

const LevelCommand kCommand{"generate", "write level files with every word placed (seeded, repeatable)", kUsage, Run};
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
