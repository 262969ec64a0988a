// check: validates board records (files, or every *.json below a folder) with the board checker.
#include <map>
#include <memory>
#include <ostream>
#include <string>

#include "engine/core/files.h"
#include "engine/core/json.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"
#include "src/game/game_settings_table.h"
#include "tools/levels/cell_legibility.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/level_files.h"
#include "tools/levels/console_progress_bar.h"

namespace lg {
namespace {

const char kUsage[] =
    "Usage: lumigrid-levels check [--fair [--content-dir DIR] [--blocklist FILE]] PATH...\n"
    "\n"
    "Validates board records: each PATH is a level file or a folder, searched for *.json files.\n"
    "Prints one line per problem, \"FILE: what is wrong\" (grid shape, a cell that is not one\n"
    "character, a word without exactly one placement, a placement that leaves the grid or does\n"
    "not spell its word, two words sharing a cell along the same line, a cell a player cannot read:\n"
    "an invisible, control or format character, a letter of a script the grid does not support\n"
    "(written right to left, such as Hebrew and Arabic, or without upper and lower case, such as\n"
    "Chinese and Japanese), or one no font of the game can draw). The content\n"
    "folder's game.json, when there is one, is checked too: a key of its game_manager section the\n"
    "game does not read (a typo), a value of the wrong kind, a number out of range. Exits with\n"
    "status 1 when any file has a problem.\n"
    "\n"
    "  --fair            also require every word to read exactly once on its board and no word of\n"
    "                    the blocklist to read anywhere, in any of the eight directions\n"
    "  --content-dir DIR the content folder whose blocklist.txt --fair uses and whose game.json\n"
    "                    names the fonts cells are drawn with (default: the game's own content\n"
    "                    folder, wherever the tool is run from)\n"
    "  --blocklist FILE  the blocklist for --fair (default DIR/blocklist.txt)\n";

// Status 2 means the check could not start: bad options, no path, or no blocklist for --fair. Once
// it starts, problems are gathered over all paths and files, and only the final status tells
// whether there were any.
int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"blocklist", "content-dir"}, {"fair"});
    if (!opt.ok()) {
        ctx.err << "check: " << opt.error() << "\n";
        return 2;
    }
    if (opt.positionals().empty()) {
        ctx.err << "check: give at least one file or folder\n(see lumigrid-levels check --help)\n";
        return 2;
    }
    const bool fair = opt.Flag("fair");
    const std::string contentDir = opt.Text("content-dir", LUMIGRID_CONTENT_DIR);
    // Opened once per content folder: the fonts do not change while the tool runs.
    static std::map<std::string, std::unique_ptr<GlyphCoverage>> opened;
    // Indexing the map creates an empty slot for a folder not seen before, and the reference lets
    // the next line fill that slot in place. The map is static, so later calls in the same process
    // reuse the opened fonts.
    std::unique_ptr<GlyphCoverage>& cached = opened[contentDir];
    if (!cached) cached = std::make_unique<GlyphCoverage>(GlyphCoverage::GameFonts(contentDir));
    const GlyphCoverage& glyphs = *cached;
    // This is a notice, not a failure: with no font open, Covers answers true for every letter,
    // and the remaining checks still run.
    if (glyphs.FontCount() == 0) ctx.err << "check: no font of the game found; glyphs are not checked\n";
    std::vector<std::string> blocklist;
    if (fair) {
        // Loaded before any file is examined, since the fairness test cannot run without it. An
        // explicit --blocklist wins over the content folder's own, and the error hint differs to
        // suit.
        auto loaded = FairnessCheck::LoadBlocklist(opt.Text("blocklist", contentDir + "/blocklist.txt"));
        if (!loaded) {
            ctx.err << "check: " << loaded.error()
                    << (opt.Has("blocklist") ? " (give --blocklist FILE)\n" : " (give --content-dir DIR or --blocklist FILE)\n");
            return 2;
        }
        blocklist = std::move(*loaded);
    }
    std::vector<std::string> files;
    // Records trouble outside the checked files, such as in game.json or with a path that cannot
    // be expanded. It affects the exit status but not the count of files with problems.
    bool bad = false;
    // The settings the game reads at start-up, told here before an author ships a typo.
    const std::string gameJson = contentDir + "/game.json";
    // A game.json that cannot be read is passed over without a message, so a folder without one
    // can still be used. One that reads but does not parse is reported as a problem.
    if (auto text = ReadTextFile(gameJson); text.ok()) {
        SettingsReport report(gameJson);
        if (auto root = JsonNode::Parse(*text); root.ok()) CheckGameManagerSection(*root, report);
        else report.Add("(file)", "is not valid JSON: " + root.error());
        for (const std::string& p : report.problems()) ctx.out << p << "\n";
        bad = bad || !report.empty();
    }
    for (const auto& path : opt.positionals()) {
        // A path that fails to expand is reported and skipped, so one mistyped name does not hide
        // the results for the others.
        auto expanded = LevelFiles::Expand(path);
        if (!expanded) {
            ctx.out << path << ": " << expanded.error() << "\n";
            bad = true;
            continue;
        }
        // Results are appended without removing repeats, so a file given twice is checked and
        // counted twice.
        files.insert(files.end(), expanded->begin(), expanded->end());
    }
    long badFiles = 0;
    // The bar needs both a terminal and more than 200 files: 200 files draw none, 201 do.
    ConsoleProgressBar bar(ctx.err, ctx.interactive && files.size() > 200, static_cast<long>(files.size()), "files");
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<std::string> problems;
        if (auto text = LevelFiles::Read(files[i])) {
            // The checks run in stages, each only if the one before found nothing: record shape,
            // then legibility, then fairness. A file therefore shows the problems of one stage at
            // a time, and correcting them may bring up those of the next.
            problems = BoardChecker::CheckText(*text);
            if (problems.empty())
                if (auto board = Board::FromText(*text)) problems = CellLegibility::Problems(*board, &glyphs);
            if (fair && problems.empty()) problems = FairnessCheck::CheckText(*text, blocklist);
        } else {
            problems.push_back(text.error());
        }
        if (!problems.empty()) {
            bar.Clear();
            for (const auto& p : problems) ctx.out << files[i] << ": " << p << "\n";
            // Counts files, not problems: a file with three problems prints three lines and adds
            // one here.
            ++badFiles;
        }
        bar.Update(static_cast<long>(i + 1));
    }
    bar.Clear();
    // The summary goes to err, leaving out with problem lines only, so they can be piped or
    // compared.
    ctx.err << "checked " << files.size() << (files.size() == 1 ? " file" : " files") << ", " << badFiles
            << " with problems\n";
    return bad || badFiles > 0 ? 1 : 0;
}

const LevelCommand kCommand{"check", "validate board records (files or folders)", kUsage, Run};
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
