// code: prints the board code of a level file or of a saved board record.
#include <ostream>

#include "src/board/board.h"
#include "src/board/board_code.h"
#include "src/game/code_boards.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/level_files.h"

namespace lg {
namespace {

const char kUsage[] =
    "Usage: lumigrid-levels code [--content-dir DIR] FILE\n"
    "\n"
    "Prints the board code of FILE: a level file of the content (default: the game's content\n"
    "folder) gives its level's code; a saved board that was made from a code gives that code.\n"
    "Any other board record gives the code of a made puzzle of its words (the grid is drawn anew).\n";

// Tries three sources in order: a code stored in the record, a content level with identical text,
// and finally a new puzzle from the record's words. The content folder is loaded only when the
// first gives nothing. Status 2 is for wrong arguments, 1 for any later failure.
int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"content-dir"});
    if (!opt.ok() || opt.positionals().size() != 1) {
        ctx.err << "code: " << (opt.ok() ? "give exactly one file" : opt.error()) << "\n(see lumigrid-levels code --help)\n";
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
    if (!board->code.empty()) {
        // Decoding only tests that the stored code is accepted; the text printed is the stored
        // one, unchanged.
        if (auto code = BoardCode::Decode(board->code); !code) {
            ctx.err << path << ": the record's code is refused: " << code.error() << "\n";
            return 1;
        }
        ctx.out << board->code << "\n";
        return 0;
    }
    auto content = CodeContent::Load(opt.Text("content-dir", LUMIGRID_CONTENT_DIR));
    if (!content) {
        ctx.err << "code: " << content.error() << "\n";
        return 1;
    }
    // The fingerprint has just 16 bits, so different levels can share one. It serves as a first
    // filter, and the full text comparison below decides.
    const std::uint16_t fingerprint = CodeBoards::LevelFingerprint(*text);
    // Empty level entries are skipped before their text is read. The first match in category and
    // level order wins, so a level present twice gives the code of its earlier place.
    for (const auto& category : content->categories)
        for (std::size_t i = 0; i < category.levelFiles.size(); ++i)
            if (category.levelFiles[i] && CodeBoards::LevelFingerprint(category.levelFiles[i]->text()) == fingerprint &&
                category.levelFiles[i]->text() == *text) {
                ctx.out << CodeBoards::ForLevel(category, static_cast<int>(i)).Encode() << "\n";
                return 0;
            }
    // The title is the file name without its folder and last extension: "saves/my.board.json"
    // gives "my.board". A name whose only dot comes first, such as ".json", is kept whole, as
    // cutting there would leave nothing.
    std::string title = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    if (const auto dot = title.rfind('.'); dot != std::string::npos && dot > 0) title.resize(dot);
    // Longer names are cut to the title limit of a board code before the puzzle is made.
    if (title.size() > static_cast<std::size_t>(BoardCode::kMaxTitleLength)) title.resize(BoardCode::kMaxTitleLength);
    // Only the title and the words are handed on, not the record's grid or placements.
    auto made = CodeBoards::MakePuzzle(*content, title, board->words, 1);
    if (!made) {
        ctx.err << path << ": not a level of the content, and its words make no puzzle: " << made.error() << "\n";
        return 1;
    }
    ctx.out << made->Encode() << "\n";
    return 0;
}

const LevelCommand kCommand{"code", "print the board code of a level file or board record", kUsage, Run};
// Takes kCommand by reference, so it has to stay below it.
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
