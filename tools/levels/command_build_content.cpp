// build-content: rebuilds the shipped level files from the manifest, or verifies that the files
// on disk are exactly what the manifest builds.
#include <algorithm>
#include <filesystem>
#include <ostream>
#include <set>
#include <sstream>

#include "protocol/letter_rule.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/content_builder.h"
#include "tools/levels/content_manifest.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/level_files.h"
#include "tools/levels/console_progress_bar.h"
#include "tools/levels/word_pool.h"

namespace lg {
namespace {

namespace fs = std::filesystem;

const char kUsage[] =
    "Usage: lumigrid-levels build-content --manifest FILE [--only ID[,ID...]] [--language CODE[,CODE...]] [--verify]\n"
    "\n"
    "Builds the level files of every category the manifest lists (content/levels_manifest.json):\n"
    "for each, as many files NNN.json as its \"levels\", into its \"out\" folder, removing any other\n"
    "*.json there. Sizes and word counts follow the manifest's \"ramp\"; every random choice comes\n"
    "from the category's \"seed\", so the same manifest and word files always give the same bytes.\n"
    "Every board is fair: each word reads exactly once, no blocked word reads anywhere.\n"
    "The manifest's \"languages\" are built the same way from their own word lists, alphabets and\n"
    "blocklists, in the grid's letters (upper case, NFC).\n"
    "\n"
    "  --manifest FILE   the recipe\n"
    "  --only IDS        build only these categories (save ids, comma separated)\n"
    "  --language CODES  build only these languages (\"en\" for the manifest's own lists)\n"
    "  --verify          write nothing; report each file that differs from the rebuild, is missing,\n"
    "                    or is not part of it, and exit with status 1 if any does\n";

// Splits at commas into a sorted set, so repeats collapse and empty pieces vanish: "b,,a,b" gives
// {a, b}. Empty text gives an empty set, which the callers read as "no filter".
std::set<std::string> SplitIds(const std::string& text) {
    std::set<std::string> ids;
    std::istringstream in(text);
    std::string id;
    while (std::getline(in, id, ','))
        if (!id.empty()) ids.insert(id);
    return ids;
}

// Running counts shared by all languages of one run. done grows for each level file handled in
// either mode; written grows only when building, and differing only when verifying, where leftover
// files count too.
struct Totals {
    long done = 0, written = 0, differing = 0;
};

/// Builds (or verifies) the levels of one manifest's categories; false after an error, told on ctx.err.
bool BuildLanguage(const ContentManifest& english, const ContentManifest& manifest, const std::set<std::string>& only, bool verify, CommandContext& ctx,
                   ConsoleProgressBar& bar, Totals& totals) {
    // Needs both the English manifest and the one being built. A failure here returns before any
    // file of this language is touched.
    auto blocklist = ContentBuilder::Blocklist(english, manifest);
    if (!blocklist) {
        bar.Clear();
        ctx.err << "build-content: " << blocklist.error() << "\n";
        return false;
    }
    const ContentBuilder builder(manifest, *blocklist);
    for (const auto& category : manifest.categories) {
        if (!only.empty() && !only.count(category.saveId)) continue;
        auto words = WordPool::Load(manifest.PathOf(category.wordFile), INT32_MAX, manifest.language);
        // A word list that failed to load is turned into a failed build result, so the single
        // check below reports both kinds of error. The conditional also keeps *words from being
        // read when it holds no value.
        auto files = words ? builder.BuildCategory(category, *words) : Result<std::vector<std::string>>::Fail(words.error());
        if (!files) {
            bar.Clear();
            ctx.err << "build-content: " << (manifest.language == "en" ? "" : manifest.language + ": ") << files.error() << "\n";
            return false;
        }
        // The whole category is already built in memory at this point, so a failed build leaves
        // its folder as it was.
        const fs::path out = manifest.PathOf(category.outDir);
        // File names this category should have, made from the same indexes as the write loop
        // below. Any other .json file in the folder counts as a leftover.
        std::set<std::string> expected;
        for (std::size_t i = 0; i < files->size(); ++i) expected.insert(ContentBuilder::FileName(static_cast<int>(i)));
        std::error_code ec;
        // Verify must not create folders. If the folder is absent, the directory iterator sets ec
        // and the scan is skipped; the loop over the built files then reports each one as missing.
        if (!verify) fs::create_directories(out, ec);
        // Files the manifest no longer builds would still be read by the game: remove or report them.
        for (fs::directory_iterator it(out, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (it->path().extension() != ".json" || expected.count(name)) continue;
            if (verify) {
                // The bar is wiped before a line is printed, since both streams may share one
                // terminal and the text would otherwise land on the drawn bar.
                bar.Clear();
                ctx.out << it->path().string() << ": not built by the manifest\n";
                ++totals.differing;
            } else {
                fs::remove(it->path(), ec);
            }
        }
        for (std::size_t i = 0; i < files->size(); ++i) {
            const std::string path = (out / ContentBuilder::FileName(static_cast<int>(i))).string();
            auto current = LevelFiles::Read(path);
            // The comparison is on the full text. current is tested first because it holds no text
            // when the read failed, and a failed read therefore counts as not the same.
            const bool same = current && *current == (*files)[i];
            if (verify && !same) {
                bar.Clear();
                ctx.out << path << ": " << (current ? "differs from the rebuild" : "missing") << "\n";
                ++totals.differing;
            } else if (!verify && !same) {
                // Only files whose text changed are written, so rebuilding from an unchanged
                // manifest leaves them untouched and reports 0 changed. A failed write ends the
                // run, but files written before it stay in place.
                if (auto status = LevelFiles::Write(path, (*files)[i]); !status) {
                    bar.Clear();
                    ctx.err << "build-content: " << status.error() << "\n";
                    return false;
                }
                ++totals.written;
            }
            bar.Update(++totals.done);
        }
    }
    return true;
}

// Exit status 2 means the arguments were wrong, including an unknown category or language. Status
// 1 means a load, build or write failed, or that verify found a difference.
int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"manifest", "only", "language"}, {"verify"});
    if (!opt.ok() || !opt.Has("manifest") || !opt.positionals().empty()) {
        ctx.err << "build-content: " << (opt.ok() ? "give --manifest FILE" : opt.error())
                << "\n(see lumigrid-levels build-content --help)\n";
        return 2;
    }
    auto manifest = ContentManifest::Load(opt.Text("manifest"));
    if (!manifest) {
        ctx.err << "build-content: " << manifest.error() << "\n";
        return 1;
    }
    const std::set<std::string> only = SplitIds(opt.Text("only"));
    // Ids are checked against the manifest before anything is built, so a mistyped id stops the
    // run instead of silently selecting nothing.
    for (const auto& id : only)
        if (!manifest->Find(id)) {
            ctx.err << "build-content: the manifest has no category " << id << "\n";
            return 2;
        }
    // English (the manifest as written) and each of its languages, or those named.
    std::vector<ContentManifest> builds;
    const std::set<std::string> wanted = SplitIds(opt.Text("language"));
    // English has no entry among the manifest's languages; the loaded manifest itself stands for
    // it, and "en" selects it. With no --language, it is built first and then each language in
    // manifest order.
    if (wanted.empty() || wanted.count("en")) builds.push_back(*manifest);
    for (const auto& language : manifest->languages)
        if (wanted.empty() || wanted.count(language.code)) builds.push_back(manifest->ForLanguage(language));
    // Codes are checked here, still ahead of any write. "en" is exempt because it would not be
    // found in the languages list.
    for (const auto& code : wanted)
        if (code != "en" && std::none_of(manifest->languages.begin(), manifest->languages.end(),
                                         [&](const ContentManifest::Language& l) { return l.code == code; })) {
            ctx.err << "build-content: the manifest has no language " << code << "\n";
            return 2;
        }
    const bool verify = opt.Flag("verify");

    // Sizes the progress bar with the same --only test that BuildLanguage applies, so the two must
    // change together. For example, two selected categories of 50 levels in three builds give 300.
    long total = 0;
    for (const auto& build : builds)
        for (const auto& c : build.categories)
            if (only.empty() || only.count(c.saveId)) total += c.levels;
    ConsoleProgressBar bar(ctx.err, ctx.interactive, total, "levels");
    Totals totals;
    // The first language that fails ends the run, and the files of languages finished before it
    // remain. The English manifest goes along each time because the blocklist is made from it as
    // well.
    for (const auto& build : builds)
        if (!BuildLanguage(*manifest, build, only, verify, ctx, bar, totals)) return 1;
    bar.Clear();
    if (verify) {
        ctx.out << "verified " << totals.done << " level files, " << totals.differing << " differing\n";
        // Leftover files add to differing without adding to done, so differing can be the larger
        // number. Any nonzero count gives status 1, which lets a script detect stale content.
        return totals.differing > 0 ? 1 : 0;
    }
    ctx.out << "built " << totals.done << " level files, " << totals.written << " changed\n";
    return 0;
}

const LevelCommand kCommand{"build-content", "rebuild (or --verify) the shipped level files from the manifest", kUsage,
                            Run};
// Its constructor registers the command before main runs. It stands after kCommand, which it takes
// by reference, as objects in one file are initialised in order of declaration.
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
