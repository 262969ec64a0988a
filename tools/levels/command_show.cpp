// show: prints a level file's grid and word list, or the board a code makes.
#include <algorithm>
#include <ostream>

#include "engine/core/utf8.h"
#include "src/board/board.h"
#include "src/board/board_code.h"
#include "src/game/code_boards.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/level_files.h"

namespace lg {
namespace {

// Prints a board as text from one of two sources: a level file read from disk, or a board code
// built against the content folder. Run decides between them and passes codes to RunCode; both
// then use Print for the grid, the word list and the letter hints. Print takes the heading as a
// string, so it serves a file path and a code alike.
const char kUsage[] =
    "Usage: lumigrid-levels show FILE\n"
    "       lumigrid-levels show --code CODE [--content-dir DIR]\n"
    "\n"
    "Prints the grid of a board record, then its words with the start cell and direction of each.\n"
    "With --code, the board the code makes from the content (default: the game's content folder),\n"
    "or why the code is refused.\n";

// Steps run from -1 to 1, with rows counted downwards, and adding 1 turns them into table indexes:
// v = -1, h = 1 reads kNames[0][2], "UpRight". The range test must come first, since a level file
// could hold other values.
const char* DirectionName(int v, int h) {
    static const char* const kNames[3][3] = {{"UpLeft", "Up", "UpRight"}, {"Left", "-", "Right"}, {"DownLeft", "Down", "DownRight"}};
    if (v < -1 || v > 1 || h < -1 || h > 1) return "?";
    return kNames[v + 1][h + 1];
}

void Print(const std::string& path, const Board& b, CommandContext& ctx);

int RunCode(const CommandOptions& opt, CommandContext& ctx) {
    auto code = BoardCode::FromInput(opt.Text("code"));
    if (!code) {
        ctx.err << "show: " << code.error() << "\n";
        return 1;
    }
    auto content = CodeContent::Load(opt.Text("content-dir", LUMIGRID_CONTENT_DIR));
    if (!content) {
        ctx.err << "show: " << content.error() << "\n";
        return 1;
    }
    auto board = CodeBoards::Build(*code, *content);
    if (!board) {
        ctx.err << "show: " << board.error() << "\n";
        return 1;
    }
    if (code->kind == BoardCode::Kind::Custom) ctx.out << "\"" << code->title << "\"\n";
    // The heading is the code encoded again from its parsed form, which may differ from what was
    // typed.
    Print(code->Encode(), *board, ctx);
    return 0;
}

int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"code", "content-dir"});
    if (opt.ok() && opt.Has("code") && opt.positionals().empty()) return RunCode(opt, ctx);
    // Giving both --code and a file fails the test above and is caught here by Has("code"), so
    // neither is silently ignored.
    if (!opt.ok() || opt.positionals().size() != 1 || opt.Has("code")) {
        ctx.err << "show: " << (opt.ok() ? "give exactly one file, or --code CODE" : opt.error())
                << "\n(see lumigrid-levels show --help)\n";
        return 2;
    }
    const std::string& path = opt.positionals()[0];
    auto text = LevelFiles::Read(path);
    if (!text) {
        ctx.err << path << ": " << text.error() << "\n";
        return 1;
    }
    auto board = Board::FromText(*text);
    if (!board) {
        ctx.err << path << ": " << board.error() << "\n";
        return 1;
    }
    Print(path, *board, ctx);
    return 0;
}

void Print(const std::string& path, const Board& b, CommandContext& ctx) {
    ctx.out << path << ": " << b.rows << " x " << b.cols << ", " << b.words.size()
            << (b.words.size() == 1 ? " word" : " words");
    // An index of -1 stands for a record without a difficulty, and nothing is printed for it.
    if (b.difficultyIndex != -1) ctx.out << ", difficulty " << b.difficultyIndex;
    ctx.out << "\n\n";
    for (const auto& row : b.boardCharacters) {
        ctx.out << "   ";
        for (Board::Letter letter : row) ctx.out << ' ' << Board::LetterText(letter);
        ctx.out << "\n";
    }
    // Starts at 4, so a list of very short words still gets a column of that width.
    std::size_t width = 4;
    for (const auto& w : b.words) width = std::max(width, utf8::Length(w));
    ctx.out << "\n";
    for (const auto& w : b.words) {
        // Padded by letters, not bytes, so that the columns line up.
        std::string name = w;
        // Fills to width plus a gap of two: with width 6, "SUN" gets 5 spaces and "LONDON" 2, both
        // ending at 8. The min keeps the unsigned subtraction from wrapping.
        name.append(width + 2 - std::min(width, utf8::Length(w)), ' ');
        ctx.out << "  " << name;
        // Stays null when no placement has exactly this word's text, and the line then says so.
        // The first match wins.
        const Board::WordPlacement* placement = nullptr;
        for (const auto& p : b.wordPlacements)
            if (p.word == w) {
                placement = &p;
                break;
            }
        if (placement)
            ctx.out << "row " << placement->startingPosition.row << ", col " << placement->startingPosition.col << ", "
                    << DirectionName(placement->verticalDirection, placement->horizontalDirection);
        else
            ctx.out << "(no placement)";
        if (b.foundWords.count(w)) ctx.out << "  found";
        ctx.out << "\n";
    }
    if (!b.letterHintsUsed.empty()) {
        ctx.out << "\nletter hints:";
        for (Board::Letter letter : b.letterHintsUsed) ctx.out << ' ' << Board::LetterText(letter);
        ctx.out << "\n";
    }
}

const LevelCommand kCommand{"show", "print a level file's grid and word list", kUsage, Run};
// Constructed at program start, after kCommand, because objects in one source file are initialised
// in the order they are defined; keep the two lines in this order.
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
