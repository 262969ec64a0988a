// dictionary: builds the bonus-word dictionary of the content from a system word list.
#include <ostream>

#include "engine/core/files.h"
#include "engine/core/utf8.h"

#include "src/board/bonus_words.h"
#include "src/board/word_dictionary.h"
#include "tools/levels/command.h"
#include "tools/levels/command_options.h"
#include "tools/levels/content_builder.h"
#include "tools/levels/content_manifest.h"
#include "tools/levels/language_dictionary.h"
#include "tools/levels/fairness_check.h"
#include "tools/levels/level_files.h"

namespace lg {
namespace {

// Builds a front-coded word dictionary from a word list and a blocklist, by one of two routes. Run
// handles the English list itself and hands over to RunLanguage when --language is given, which
// takes its defaults from kSources and its alphabet and blocklists from the manifest. Both routes
// end in Finish with the dictionary and its encoded text, and Finish either writes that text or
// compares it with the file already there. Bad arguments exit with 2, failed reads, writes and
// comparisons with 1.
const char kUsage[] =
    "Usage: lumigrid-levels dictionary [--words FILE] [--blocklist FILE] [--max-length N] [--verify] OUT\n"
    "       lumigrid-levels dictionary --language CODE [--manifest FILE] [--words FILE] [--max-length N]\n"
    "                                  [--max-words N] [--verify] OUT\n"
    "\n"
    "Writes OUT, the bonus-word dictionary: the words of FILE (default\n"
    "/usr/share/dict/american-english, Debian's wamerican) that are lower-case a-z only, 4 to N\n"
    "(default 14) letters long and show no word of the blocklist either way round, upper-cased,\n"
    "sorted and front-coded (each line: letters shared with the word before, then the rest).\n"
    "\n"
    "  --blocklist FILE  default: the content's blocklist.txt\n"
    "  --verify          write nothing; exit 1 when OUT differs from what would be written\n"
    "\n"
    "With --language, the words of another of the manifest's languages (default manifest: the\n"
    "content's levels_manifest.json): lower case as spelled (German keeps its capitalised nouns),\n"
    "only the language's letters once upper-cased by the grid's letter rule, no word of the\n"
    "language's or the English blocklist either way round. Default FILE: Debian's list of the\n"
    "language (wngerman, wspanish, wfrench, wpolish); Russian has none: give hunspell-ru expanded\n"
    "by unmunch. --max-words keeps the N shortest words, so the page's package stays small.\n";

int Finish(CommandOptions& opt, CommandContext& ctx, const WordDictionary& dictionary, const std::string& text);

// Defaults for one language. An empty words path means there is no list to fall back on, so
// --words becomes compulsory. A maxWords of 0 leaves the cap out of the note.
struct LanguageSource {
    const char* code;
    const char* words;    // default word list
    const char* package;  // where it comes from, for the note
    std::int64_t maxWords;
};

// The caps keep each package near 400 KB gzipped; the longest forms go first.
const LanguageSource kSources[] = {
    {"de", "/usr/share/dict/ngerman", "Debian's wngerman", 0},
    {"es", "/usr/share/dict/spanish", "Debian's wspanish", 0},
    {"fr", "/usr/share/dict/french", "Debian's wfrench", 0},
    {"pl", "/usr/share/dict/polish", "Debian's wpolish", 600000},
    {"ru", "", "Debian's hunspell-ru expanded by unmunch (hunspell-tools)", 720000},
};

// Expects maxLength already checked by Run, which holds it between BonusWords::kMinLetters and 64,
// so the later cast to int loses nothing.
int RunLanguage(CommandOptions& opt, CommandContext& ctx, std::int64_t maxLength) {
    const std::string code = opt.Text("language");
    const LanguageSource* source = nullptr;
    for (const LanguageSource& s : kSources)
        if (code == s.code) source = &s;
    // English has no row in kSources, so "--language en" ends here; the English dictionary is
    // built by leaving the option out.
    if (!source) {
        ctx.err << "dictionary: no word list for language \"" << code << "\"\n";
        return 2;
    }
    // The table's cap is loaded first and stays in force unless --max-words replaces it: Polish
    // starts from 600000, German from 0.
    std::int64_t maxWords = source->maxWords;
    if (!opt.Int("max-words", &maxWords, false, 0, 100000000)) {
        ctx.err << "dictionary: " << opt.error() << "\n";
        return 2;
    }
    auto manifest = ContentManifest::Load(opt.Text("manifest", std::string(LUMIGRID_CONTENT_DIR) + "/levels_manifest.json"));
    if (!manifest) {
        ctx.err << "dictionary: " << manifest.error() << "\n";
        return 1;
    }
    // Points into manifest->languages, so the manifest must stay alive and its list unchanged
    // while language is in use.
    const ContentManifest::Language* language = nullptr;
    for (const auto& l : manifest->languages)
        if (l.code == code) language = &l;
    if (!language) {
        ctx.err << "dictionary: the manifest has no language \"" << code << "\"\n";
        return 1;
    }
    const std::string wordsPath = opt.Text("words", source->words);
    // Reached for Russian without --words, since its default path is empty. That is a usage error,
    // hence 2 and not 1.
    if (wordsPath.empty()) {
        ctx.err << "dictionary: give --words for " << code << "\n";
        return 2;
    }
    // Polish lists every inflected form: some 60 MB.
    auto words = ReadTextFile(wordsPath, std::size_t{256} << 20);
    if (!words) {
        ctx.err << "dictionary: cannot read " << wordsPath << ": " << words.error() << "\n";
        return 1;
    }
    // Joins the English blocklist with the language's own. For a language other than English,
    // Blocklist passes the words of both files through GridForm, so that they are in the form the
    // grid uses.
    auto blocklist = ContentBuilder::Blocklist(*manifest, manifest->ForLanguage(*language));
    auto alphabet = utf8::Decode(language->alphabet);
    // Both results are checked together; when both have failed, the blocklist's error is the one
    // shown.
    if (!blocklist || !alphabet.ok()) {
        ctx.err << "dictionary: " << (blocklist ? alphabet.error() : blocklist.error()) << "\n";
        return 1;
    }
    LanguageDictionary::Rule rule;
    rule.alphabet = *alphabet;
    rule.blocklist = *blocklist;
    rule.minLength = BonusWords::kMinLetters;
    rule.maxLength = static_cast<int>(maxLength);
    // German nouns are spelled with a capital, so a lower-case-only rule would drop them. For
    // other languages a capital still rules a word out.
    rule.keepCapitalised = code == "de";
    rule.maxWords = static_cast<std::size_t>(maxWords);
    const WordDictionary dictionary(LanguageDictionary::FromWordList(*words, rule));
    // Made from the table row, the lengths and the cap, with no date or output path, so that
    // repeating a run gives the same note and --verify has a stable text to compare.
    std::string note = "Bonus words: " + std::string(source->package) + ", words of " +
                       std::to_string(BonusWords::kMinLetters) + " to " + std::to_string(maxLength) +
                       " letters of the language's alphabet, lower case as spelled" +
                       (rule.keepCapitalised ? " or a capitalised noun" : "") + ", upper-cased, blocklists applied" +
                       (maxWords > 0 ? ", the " + std::to_string(maxWords) + " shortest kept" : "") + ".\n";
    // An empty default path means the word list must itself be made first, so the rebuild line
    // starts with the unmunch step and names its result in --words.
    if (source->words[0] == '\0')
        note += "Rebuild: unmunch /usr/share/hunspell/ru_RU.dic /usr/share/hunspell/ru_RU.aff > ru.txt; "
                "build/lumigrid-levels dictionary --language " + code + " --words ru.txt OUT\n";
    else
        note += "Rebuild: build/lumigrid-levels dictionary --language " + code + " OUT\n";
    note += "Each line: letters shared with the word before, then the rest.";
    return Finish(opt, ctx, dictionary, dictionary.Encode(note));
}


int Run(const std::vector<std::string>& args, CommandContext& ctx) {
    CommandOptions opt(args, {"words", "blocklist", "max-length", "language", "manifest", "max-words"}, {"verify"});
    std::int64_t maxLength = 14;
    // The options are tested from left to right: Int runs only once the parse is good and exactly
    // one output file is given. If it then refuses the length, it sets error(), and that text
    // replaces "give one output file".
    if (!opt.ok() || opt.positionals().size() != 1 ||
        !opt.Int("max-length", &maxLength, false, BonusWords::kMinLetters, 64)) {
        ctx.err << "dictionary: " << (opt.ok() ? "give one output file" : opt.error()) << "\n";
        return 2;
    }
    // An empty --language value counts as none and falls through to the English route.
    if (!opt.Text("language").empty()) return RunLanguage(opt, ctx, maxLength);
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
    return Finish(opt, ctx, dictionary, text);
}

// Last step of both routes. It takes the output path from the positionals without a check, relying
// on Run having made sure there is exactly one.
int Finish(CommandOptions& opt, CommandContext& ctx, const WordDictionary& dictionary, const std::string& text) {
    const std::string& out = opt.positionals().front();
    if (opt.Flag("verify")) {
        auto current = LevelFiles::Read(out);
        // The whole text is compared, header note included, and a file that cannot be read counts
        // as different. Either way nothing is written, and the exit code 1 lets a script notice.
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
