// The word lists of the languages beside English (content/words/<code>/): every category present
// with enough distinct, well-formed entries in the language's own letters, every word vouched for
// by Debian's Hunspell dictionary of the language or by its short exception list, nothing that
// shows a blocked word, and every category named.
#include <gtest/gtest.h>
#include <unistd.h>
#include <sys/wait.h>
#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/content_files.h"
#include "src/board/board.h"

namespace lg::content_test {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMinEntries = 100;
constexpr size_t kMaxEntryLength = 12;  // code points, spaces included: the widest board is 12
constexpr size_t kMinLetters = 3;
constexpr const char* kHunspellDir = "/usr/share/hunspell/";

struct Language {
    std::string code;
    std::string dictionary;  // the file name under /usr/share/hunspell, without .dic/.aff
    std::string package;     // the Debian package that ships it
    std::u32string letters;  // the lower-case letters a list may use; their capitals are allowed too
    std::string knownWord;   // one with the language's own letters, which the dictionary must accept
    friend void PrintTo(const Language& language, std::ostream* os) { *os << language.code; }
};

const std::vector<Language>& Languages() {
    static const std::vector<Language> languages = {
        {"de", "de_DE", "hunspell-de-de", U"abcdefghijklmnopqrstuvwxyzäöüß", "Größe"},
        {"es", "es_ES", "hunspell-es", U"abcdefghijklmnopqrstuvwxyzáéíóúüñ", "niño"},
        {"fr", "fr", "hunspell-fr", U"abcdefghijklmnopqrstuvwxyzàâæçéèêëîïôœùûüÿ", "garçon"},
        {"pl", "pl_PL", "hunspell-pl", U"abcdefghijklmnopqrstuvwxyząćęłńóśźż", "żółw"},
        // Russian lists write е for ё, as ordinary print does; the dictionary takes both spellings.
        {"ru", "ru_RU", "hunspell-ru", U"абвгдежзийклмнопрстуфхцчшщъыьэюя", "медведь"},
    };
    return languages;
}

// A letter as the grid shows it. German ß becomes capital ẞ (one cell, as the list spells it),
// which Unicode's simple case mapping leaves alone.
char32_t GridLetter(char32_t c) {
    if (c == U'ß') return U'ẞ';
    return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

std::u32string Upper(const std::u32string& letters) {
    std::u32string out;
    for (char32_t c : letters) out.push_back(GridLetter(c));
    return out;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t at = text.find(separator, start);
        if (at == std::string::npos) at = text.size();
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return parts;
}

class LanguageWordsTest : public ::testing::TestWithParam<Language> {
protected:
    const Language& Lang() const { return GetParam(); }
    std::string Folder() const { return ContentPath("words/" + Lang().code); }
    std::vector<std::string> Lines(const std::string& saveId) const {
        return ReadLines(Folder() + "/" + saveId + ".txt");
    }
    std::vector<std::string> Exceptions() const { return ReadListEntries(Folder() + "/exceptions.txt"); }
    std::vector<std::string> Blocklist() const { return ReadListEntries(Folder() + "/blocklist.txt"); }

    // Letters of the language only, in words parted by single spaces.
    bool WellFormed(const std::string& entry) const {
        const std::u32string capitals = Upper(Lang().letters);
        for (const auto& word : SplitAt(entry, ' ')) {
            std::u32string letters = Board::LettersOf(word);
            if (letters.empty()) return false;  // an empty word (stray space) or text that is not UTF-8
            for (char32_t c : letters)
                if (Lang().letters.find(c) == std::u32string::npos && capitals.find(c) == std::u32string::npos)
                    return false;
        }
        return true;
    }

    // Every distinct word of every list, with a list that uses it.
    std::map<std::string, std::string> UsedWords() const {
        std::map<std::string, std::string> used;
        for (const auto& row : Categories())
            for (const auto& line : Lines(row.saveId))
                for (const auto& word : SplitAt(line, ' ')) used.emplace(word, row.saveId);
        return used;
    }

    // The words of `words` that the language's dictionary rejects, as `hunspell -l` lists them.
    std::set<std::string> Rejected(const std::vector<std::string>& words) const {
        // One file per process: the tests of a language run side by side, in other worktrees too.
        std::string input =
            (fs::path(::testing::TempDir()) / ("hunspell-" + Lang().code + "-" + std::to_string(::getpid()) + ".txt")).string();
        {
            std::ofstream out(input, std::ios::binary);
            for (const auto& word : words) out << word << '\n';
        }
        // The dictionaries are stored in several encodings; a UTF-8 locale lets hunspell convert
        // them all, whatever locale the test runs under.
        std::string command = "LC_ALL=C.UTF-8 hunspell -i UTF-8 -d " + std::string(kHunspellDir) + Lang().dictionary +
                              " -l < '" + input + "' 2>&1";
        std::set<std::string> rejected;
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return {"(hunspell did not start)"};
        std::string output;
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) output.append(buf, n);
        int status = ::pclose(pipe);
        std::error_code gone;
        fs::remove(input, gone);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) rejected.insert("(hunspell failed: " + output + ")");
        for (const auto& line : SplitAt(output, '\n'))
            if (!line.empty()) rejected.insert(line);
        return rejected;
    }

    void AssertDictionaryInstalled() const {
        for (const char* ext : {".dic", ".aff"})
            ASSERT_TRUE(fs::exists(kHunspellDir + Lang().dictionary + ext))
                << "install hunspell and " << Lang().package << " (scripts/install-deps)";
    }
};

TEST_P(LanguageWordsTest, FolderHoldsEveryCategoryAndItsListsOnly) {
    std::set<std::string> expected{"exceptions.txt", "blocklist.txt", "categories.tsv", "dictionary.txt"};
    for (const auto& row : Categories()) expected.insert(row.saveId + ".txt");
    std::set<std::string> found;
    ASSERT_TRUE(fs::is_directory(Folder())) << Folder();
    for (const auto& entry : fs::directory_iterator(Folder())) found.insert(entry.path().filename().string());
    EXPECT_EQ(found, expected);
}

TEST_P(LanguageWordsTest, EveryCategoryIsNamedOnce) {
    std::map<std::string, std::string> names;
    for (const auto& line : ReadLines(Folder() + "/categories.tsv")) {
        auto fields = SplitAt(line, '\t');
        ASSERT_EQ(fields.size(), 2u) << "not <save id><tab><name>: '" << line << "'";
        EXPECT_FALSE(fields[1].empty() || fields[1].front() == ' ' || fields[1].back() == ' ') << line;
        EXPECT_FALSE(Board::LettersOf(fields[1]).empty()) << "name is not UTF-8: " << line;
        EXPECT_TRUE(names.emplace(fields[0], fields[1]).second) << "named twice: " << fields[0];
    }
    std::set<std::string> ids;
    for (const auto& row : Categories()) ids.insert(row.saveId);
    std::set<std::string> named;
    for (const auto& [id, name] : names) named.insert(id);
    EXPECT_EQ(named, ids);
}

// Distinct as the grid shows them: entries that differ only in case are one word on a board.
TEST_P(LanguageWordsTest, EveryCategoryHasEnoughDistinctEntries) {
    for (const auto& row : Categories()) {
        auto lines = Lines(row.saveId);
        std::set<std::u32string> distinct;
        for (const auto& line : lines)
            EXPECT_TRUE(distinct.insert(Upper(Board::LettersOf(line))).second)
                << row.saveId << ": repeated entry " << line;
        EXPECT_GE(distinct.size(), kMinEntries) << row.saveId;
    }
}

TEST_P(LanguageWordsTest, EntriesAreWellFormedAndFitTheBoards) {
    for (const auto& row : Categories()) {
        size_t shortOnes = 0, longOnes = 0;
        for (const auto& line : Lines(row.saveId)) {
            EXPECT_TRUE(WellFormed(line)) << row.saveId << ": malformed entry '" << line << "'";
            size_t letters = Board::LettersOf(line).size();
            size_t spaces = static_cast<size_t>(std::count(line.begin(), line.end(), ' '));
            EXPECT_LE(letters + spaces, kMaxEntryLength) << row.saveId << ": " << line;
            EXPECT_GE(letters, kMinLetters) << row.saveId << ": " << line;
            if (letters <= 5) ++shortOnes;
            if (letters >= 8) ++longOnes;
        }
        // Early levels need short words and late levels long ones.
        EXPECT_GE(shortOnes, 25u) << row.saveId;
        EXPECT_GE(longOnes, 15u) << row.saveId;
    }
}

// A palindrome reads the same from either end, so the board would hold it twice.
TEST_P(LanguageWordsTest, NoPalindromes) {
    for (const auto& row : Categories())
        for (const auto& line : Lines(row.saveId)) {
            std::u32string letters = Upper(Board::LettersOf(line));
            EXPECT_FALSE(std::equal(letters.begin(), letters.end(), letters.rbegin())) << row.saveId << ": " << line;
        }
}

TEST_P(LanguageWordsTest, BlocklistHoldsUpperCaseWords) {
    auto blocklist = Blocklist();
    ASSERT_FALSE(blocklist.empty()) << Folder() << "/blocklist.txt";
    for (const auto& word : blocklist) {
        std::u32string letters = Board::LettersOf(word);
        EXPECT_TRUE(WellFormed(word) && word.find(' ') == std::string::npos) << word;
        EXPECT_EQ(letters, Upper(letters)) << word << " is not upper case";
        EXPECT_GE(letters.size(), kMinLetters) << word;
    }
}

// A word on the board is read both ways, so it must not carry a blocked word in either direction.
TEST_P(LanguageWordsTest, NoBlockedWordInsideAnEntry) {
    std::vector<std::u32string> blocked;
    for (const auto& word : Blocklist()) blocked.push_back(Board::LettersOf(word));
    ASSERT_FALSE(blocked.empty());
    for (const auto& row : Categories())
        for (const auto& line : Lines(row.saveId)) {
            std::u32string letters = Upper(Board::LettersOf(line));
            std::u32string reversed(letters.rbegin(), letters.rend());
            for (size_t i = 0; i < blocked.size(); ++i)
                EXPECT_TRUE(letters.find(blocked[i]) == std::u32string::npos &&
                            reversed.find(blocked[i]) == std::u32string::npos)
                    << row.saveId << ": " << line << " shows " << Blocklist()[i];
        }
}

TEST_P(LanguageWordsTest, EveryWordIsVouchedForByTheDictionary) {
    ASSERT_NO_FATAL_FAILURE(AssertDictionaryInstalled());
    auto used = UsedWords();
    ASSERT_FALSE(used.empty());
    std::vector<std::string> words;
    for (const auto& [word, saveId] : used) words.push_back(word);
    // A word no dictionary holds and one it must hold prove that hunspell ran and read the
    // language's letters, so an empty answer means the lists passed.
    const std::string nonsense = "qxqzvkwj";
    words.push_back(nonsense);
    words.push_back(Lang().knownWord);
    auto rejected = Rejected(words);
    ASSERT_EQ(rejected.count(nonsense), 1u) << "hunspell did not check the words (scripts/install-deps installs it): "
                                          << testing::PrintToString(rejected);
    ASSERT_EQ(rejected.count(Lang().knownWord), 0u) << "hunspell misread " << Lang().knownWord;
    rejected.erase(nonsense);
    auto exceptions = Exceptions();
    std::set<std::string> excepted(exceptions.begin(), exceptions.end());
    for (const auto& word : rejected)
        EXPECT_TRUE(excepted.count(word))
            << word << " (in " << (used.count(word) ? used[word] : "?") << ") is neither in " << Lang().dictionary
            << " nor in exceptions.txt";
}

// The exception list stays short and honest: only words the dictionary rejects and a list uses.
TEST_P(LanguageWordsTest, ExceptionsAreRejectedByTheDictionaryAndUsed) {
    ASSERT_NO_FATAL_FAILURE(AssertDictionaryInstalled());
    auto exceptions = Exceptions();
    if (exceptions.empty()) return;
    auto used = UsedWords();
    auto rejected = Rejected(exceptions);
    for (const auto& word : exceptions) {
        EXPECT_TRUE(WellFormed(word) && word.find(' ') == std::string::npos) << word;
        EXPECT_EQ(rejected.count(word), 1u) << word << " is in " << Lang().dictionary << "; remove it from exceptions.txt";
        EXPECT_EQ(used.count(word), 1u) << word << " is used by no word list";
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageWordsTest, ::testing::ValuesIn(Languages()),
                         [](const auto& info) { return info.param.code; });

}  // namespace
}  // namespace lg::content_test
