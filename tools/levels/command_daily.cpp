// daily: prints the board record of a day's daily puzzle.
#include <ostream>

#include "src/board/level_file_writer.h"
#include "src/game/code_boards.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"

namespace lg {
namespace {

// Turns a date and a difficulty name into a board code, then builds the board from that code and
// writes its record. With --code it stops at the code and builds nothing. Bad arguments, an
// unknown difficulty among them, exit with 2; content, code or board failures exit with 1.
const char kUsage[] =
    "Usage: lumigrid-levels daily --date YYYY-MM-DD --difficulty NAME [--content-dir DIR] [--code]\n"
    "\n"
    "Prints the board record of the daily puzzle of that day (UTC) at that difficulty (a name of\n"
    "the content's difficulties, any case), as every build of the game makes it. With --code, its\n"
    "code instead.\n";

int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"date", "difficulty", "content-dir"}, {"code"});
    if (!opt.ok() || !opt.positionals().empty() || !opt.Has("date") || !opt.Has("difficulty")) {
        ctx.err << "daily: " << (opt.ok() ? "give --date and --difficulty" : opt.error())
                << "\n(see lumigrid-levels daily --help)\n";
        return 2;
    }
    auto date = CivilDate::Parse(opt.Text("date"));
    if (!date) {
        ctx.err << "daily: " << date.error() << "\n";
        return 2;
    }
    auto content = CodeContent::Load(opt.Text("content-dir", LUMIGRID_CONTENT_DIR));
    if (!content) {
        ctx.err << "daily: " << content.error() << "\n";
        return 1;
    }
    // Folds A to Z alone, leaving the bytes of other UTF-8 letters as they are, so an accented
    // letter in a name has to be typed in the same case.
    const auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    };
    int difficulty = -1;
    std::string names;
    // The position in the content's list is the number Daily takes. The names are gathered in the
    // same pass for the error message, as in "Easy, Hard".
    for (std::size_t i = 0; i < content->difficulties.size(); ++i) {
        if (lower(content->difficulties[i].name) == lower(opt.Text("difficulty"))) difficulty = static_cast<int>(i);
        names += (i ? ", " : "") + content->difficulties[i].name;
    }
    if (difficulty < 0) {
        ctx.err << "daily: no difficulty \"" << opt.Text("difficulty") << "\" (there are: " << names << ")\n";
        return 2;
    }
    auto code = CodeBoards::Daily(*content, *date, difficulty);
    if (!code) {
        ctx.err << "daily: " << code.error() << "\n";
        return 1;
    }
    if (opt.Flag("code")) {
        ctx.out << code->Encode() << "\n";
        return 0;
    }
    auto board = CodeBoards::Build(*code, *content);
    if (!board) {
        ctx.err << "daily: " << board.error() << "\n";
        return 1;
    }
    // Set before writing, so that the record handed to the writer carries the code it was made
    // from.
    board->code = code->Encode();
    ctx.out << LevelFileWriter::Write(*board);
    return 0;
}

const LevelCommand kCommand{"daily", "print the board record of a day's daily puzzle", kUsage, Run};
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
