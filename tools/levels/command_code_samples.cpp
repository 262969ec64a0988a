// code-samples: prints many codes with the records they make, to compare builds.
#include <ostream>

#include "src/game/code_boards.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"

namespace lg {
namespace {

// Checks the arguments, loads the content folder and writes two blocks to the output: the sampled
// board codes, then the daily puzzles. --count reaches the first block alone. Errors go to the
// error stream, which keeps the output comparable as it stands.
const char kUsage[] =
    "Usage: lumigrid-levels code-samples [--count N] [--content-dir DIR]\n"
    "\n"
    "Prints N (default 500) board codes spread over every category and difficulty, sizes of their\n"
    "own and made puzzles, one \"code<TAB>record\" line each, then the daily puzzles of a table of\n"
    "days (leap days, year ends) at every difficulty. The list is the same on every build\n"
    "of the game; the page's build prints it too, and the two are compared byte for byte.\n";

int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"count", "content-dir"});
    std::int64_t count = 500;
    // Int sets error() when it refuses a count, so ok() is false by the time the message is
    // chosen. A stray file argument leaves ok() true and gets "takes no file".
    if (!opt.ok() || !opt.positionals().empty() || !opt.Int("count", &count, false, 1, 100000)) {
        ctx.err << "code-samples: " << (opt.ok() ? "takes no file" : opt.error()) << "\n";
        return 2;
    }
    auto content = CodeContent::Load(opt.Text("content-dir", LUMIGRID_CONTENT_DIR));
    if (!content) {
        ctx.err << "code-samples: " << content.error() << "\n";
        return 1;
    }
    ctx.out << CodeBoards::SampleRecords(*content, static_cast<int>(count));
    ctx.out << CodeBoards::DailySampleRecords(*content);
    return 0;
}

const LevelCommand kCommand{"code-samples", "print board codes with their records, to compare builds", kUsage, Run};
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
