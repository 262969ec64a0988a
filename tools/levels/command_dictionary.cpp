// dictionary: builds the bonus-word dictionary of the content from a system word list.
#include <ostream>

#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/level_files.h"

namespace lg {
namespace {

const char kUsage[] =
    "Usage: lumigrid-levels dictionary [--words FILE] [--blocklist FILE] [--max-length N] [--verify] OUT\n"
    "\n"
    "Writes OUT, the bonus-word dictionary: the words of FILE (default\n"
    "/usr/share/dict/american-english, Debian's wamerican) that are lower-case a-z only, 4 to N\n"
    "(default 14) letters long and show no word of the blocklist either way round, upper-cased,\n"
    "sorted and front-coded (each line: letters shared with the word before, then the rest).\n"
    "\n"
    "  --blocklist FILE  default: the content's blocklist.txt\n"
    "  --verify          write nothing; exit 1 when OUT differs from what would be written\n";

int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"words", "blocklist", "max-length"}, {"verify"});
    std::int64_t maxLength = 14;
    if (!opt.ok() || opt.positionals().size() != 1 ||
        !opt.Int("max-length", &maxLength, false, BonusWords::kMinLetters, 64)) {
        ctx.err << "dictionary: " << (opt.ok() ? "give one output file" : opt.error()) << "\n";
        return 2;
    }
    const std::string source = opt.Text("words", "/usr/share/dict/american-english");
    auto words = LevelFiles::Read(source);
    if (!words) {
        ctx.err << "dictionary: cannot read " << source << " (install wamerican)\n";
        return 1;
    }
    auto blocklist = FairnessCheck::LoadBlocklist(opt.Text("blocklist", std::string(LUMIGRID_CONTENT_DIR) + "/blocklist.txt"));
    if (!blocklist) {
        ctx.err << "dictionary: " << blocklist.error() << "\n";
        return 1;
    }
    const WordDictionary dictionary(
        WordDictionary::FromWordList(*words, *blocklist, BonusWords::kMinLetters, static_cast<int>(maxLength)));
    const std::string text = dictionary.Encode(
        "Bonus words: Debian's wamerican, lower-case a-z words of " + std::to_string(BonusWords::kMinLetters) + " to " +
        std::to_string(maxLength) + " letters, blocklist applied.\n"
        "Rebuild: build/lumigrid-levels dictionary content/dictionary.txt\n"
        "Each line: letters shared with the word before, then the rest.");
    const std::string& out = opt.positionals().front();
    if (opt.Flag("verify")) {
        auto current = LevelFiles::Read(out);
        if (!current || *current != text) {
            ctx.out << out << " differs from the rebuild\n";
            return 1;
        }
        ctx.out << out << ": " << dictionary.size() << " words, as rebuilt\n";
        return 0;
    }
    if (auto written = LevelFiles::Write(out, text); !written) {
        ctx.err << "dictionary: " << written.error() << "\n";
        return 1;
    }
    ctx.out << out << ": " << dictionary.size() << " words, " << text.size() << " bytes\n";
    return 0;
}

const LevelCommand kCommand{"dictionary", "build the bonus-word dictionary from a system word list", kUsage, Run};
const LevelCommand::Registration kRegistration(kCommand);

}  // namespace
}  // namespace lg
