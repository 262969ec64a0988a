// batch: generates boards described on standard input and prints them with the time each took,
// for comparing this generator with others.
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/board_creator_worker.h"
#include "src/board/worker_runner.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"

namespace lg {
namespace {

const char kUsage[] =
    "Usage: lumigrid-levels batch [--mode exhaustive|attempt] [--timeout-ms T] [--samples N]\n"
    "                             [--alphabet LETTERS]\n"
    "\n"
    "Reads lines \"ID ROWS COLS SEED NWORDS WORD1 ... WORDn\" on standard input. For each it prints\n"
    "\"BOARD ID NS K\", then ROWS lines of COLS letters, then K lines \"P WORD ROW COL DR DC\" (start\n"
    "cell and row/column steps of each placed word). NS is the generation time in nanoseconds\n"
    "(steady clock around the generation only), K the number of placed words. A request that\n"
    "yields no board prints K = 0 and a grid of '.'.\n"
    "\n"
    "  --mode exhaustive   backtracking search until every word is placed (default); it is\n"
    "                      stopped after T ms (default 5000) and then yields no board\n"
    "  --mode attempt      repeated single attempts within a budget of T ms (default 2000),\n"
    "                      at least N attempts (default 0); the best attempt is printed\n"
    "  --alphabet LETTERS  letters that fill the free cells (default A to Z)\n"
    "\n"
    "Malformed lines are reported on standard error and skipped; the exit status is then 1.\n";

// Handles each input line as an independent request. Bad options end the command with status 2
// before any input is read, while a malformed line sets the final status to 1 and the loop goes
// on. A request that yields no board is a regular result and leaves the status alone.
int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"mode", "timeout-ms", "samples", "alphabet"});
    const std::string mode = opt.Text("mode", "exhaustive");
    // The mode is judged only when the options parsed; otherwise the parse error is reported by
    // the check further down.
    if (opt.ok() && mode != "exhaustive" && mode != "attempt") {
        ctx.err << "batch: --mode is exhaustive or attempt, not '" << mode << "'\n";
        return 2;
    }
    const bool exhaustive = mode == "exhaustive";
    // The default budget depends on the mode, so the mode has to be settled first. Int overwrites
    // these values when the option is given.
    std::int64_t timeout = exhaustive ? 5000 : 2000, samples = 0;
    if (!opt.ok() || !opt.Int("timeout-ms", &timeout, false, 0, INT64_MAX / 2) ||
        !opt.Int("samples", &samples, false, 0, INT32_MAX)) {
        ctx.err << "batch: " << opt.error() << "\n(see lumigrid-levels batch --help)\n";
        return 2;
    }
    const std::string alphabet = opt.Text("alphabet", "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (alphabet.empty()) {
        ctx.err << "batch: --alphabet needs at least one letter\n";
        return 2;
    }

    int status = 0;
    std::string line;
    // The count advances in the loop header, so blank and rejected lines are included and the
    // reported numbers match the input.
    for (long lineNumber = 1; std::getline(ctx.in, line); ++lineNumber) {
        // Input with Windows line ends keeps a carriage return after getline, which would
        // otherwise be echoed within an ID or word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        std::istringstream fields(line);
        std::string id;
        long long rows = 0, cols = 0, nwords = 0;
        unsigned long long seed = 0;
        // The sizes are read as long long and checked against kMaxSide before they are narrowed to
        // int below.
        if (!(fields >> id >> rows >> cols >> seed >> nwords) || rows < 0 || cols < 0 || nwords < 0 ||
            rows > BoardCreatorWorker::kMaxSide || cols > BoardCreatorWorker::kMaxSide) {
            ctx.err << "batch: line " << lineNumber << ": expected ID ROWS COLS SEED NWORDS WORD1 ... WORDn\n";
            status = 1;
            continue;
        }
        // Built afresh for each line and seeded from it, so a board does not depend on the
        // requests before it.
        BoardCreator::BoardConfig config;
        config.rows = static_cast<int>(rows);
        config.cols = static_cast<int>(cols);
        config.randomCharacters = alphabet;
        config.random.Seed(seed);
        std::string word;
        while (fields >> word) config.words.push_back(word);
        // Requires the exact count: with NWORDS 3, a line carrying two or four words is rejected.
        if (static_cast<long long>(config.words.size()) != nwords) {
            ctx.err << "batch: line " << lineNumber << ": NWORDS is " << nwords << " but " << config.words.size()
                    << " words follow\n";
            status = 1;
            continue;
        }
        // The time limit goes to one of two places. An exhaustive search gets none in its config
        // and is bounded by the runner's deadline; attempt mode budgets itself through the config
        // and leaves the deadline at 0.
        std::chrono::milliseconds deadline{0};
        if (exhaustive) {
            config.algoTimeoutInMilliseconds = 0;
            config.numSamplesToGenerate = 0;
            deadline = std::chrono::milliseconds(timeout);
        } else {
            config.algoTimeoutInMilliseconds = timeout;
            config.numSamplesToGenerate = static_cast<int>(samples);
        }
        // The config is moved away here, so the output below uses the local rows and cols.
        auto worker = std::make_shared<BoardCreatorWorker>(std::move(config));
        const auto outcome = WorkerRunner::Run(worker, deadline);
        const auto& board = worker->CompletedBoard();

        ctx.out << "BOARD " << id << ' ' << outcome.nanoseconds << ' ' << (board ? board->wordPlacements.size() : 0) << '\n';
        // Prints as many rows as were requested even without a board, so a reader can rely on the
        // line count. A 2 by 3 request that fails gives K = 0 and two lines of "...".
        for (int r = 0; r < rows; ++r) {
            if (board && r < static_cast<int>(board->boardCharacters.size()))
                ctx.out << utf8::Encode(std::u32string_view(board->boardCharacters[static_cast<std::size_t>(r)].data(),
                                                            board->boardCharacters[static_cast<std::size_t>(r)].size()));
            else
                ctx.out << std::string(static_cast<std::size_t>(cols), '.');
            ctx.out << '\n';
        }
        if (board)
            for (const auto& p : board->wordPlacements)
                ctx.out << "P " << p.word << ' ' << p.startingPosition.row << ' ' << p.startingPosition.col << ' '
                        << p.verticalDirection << ' ' << p.horizontalDirection << '\n';
        // Flushing per request lets a program on the other end of a pipe read each board before it
        // sends the next request.
        ctx.out.flush();
    }
    return status;
}

const LevelCommand kCommand{"batch", "generate boards listed on standard input, with timings", kUsage, Run};
// Stores the address of kCommand, which has static storage and so outlives the registry's use of
// it.
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
