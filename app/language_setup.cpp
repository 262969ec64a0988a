/*
 * Switches the game between languages while it runs, in two halves: the texts, held by TextTable,
 * and the content, written into the game manager's fields. Use applies both and stores the
 * outcome; ApplyContent rebuilds the content from the English copy taken by Install, so that copy
 * must be taken before any other language is applied. When a language's lists first have to be
 * fetched, ApplyContent notes the language in pending_ and returns, and Update finishes the switch
 * once the awaited file exists.
 */
#include "app/language_setup.h"

#include <map>

#include "app/json_fields.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"
#include "protocol/letter_rule.h"
#include "src/board/board_fairness.h"
#include "src/board/word_dictionary.h"
#include "src/game/game_manager.h"
#include "src/support/text_table.h"
#include "src/screens/main_screen.h"

namespace lg {
namespace {

constexpr const char* kTag = "[LanguageSwitcher] ";

/// The "languages" entry of a code in game.json; null when there is none (or for English).
JsonNode LanguageEntry(const std::string& contentDir, const std::string& code) {
    // A game.json that cannot be read gives the same null node as a missing entry, and the error
    // is dropped, so callers fall back to their defaults.
    Result<JsonNode> root = json_fields::ReadGameJson(contentDir);
    if (!root.ok()) return JsonNode();
    return (*root)["languages"][code];
}

std::string Fill(std::string pattern, const std::string& id) {
    // The search resumes behind the inserted id, so an id that itself held the marker would not be
    // expanded again. With id "animals", "words/{id}.txt" becomes "words/animals.txt".
    for (std::size_t at = pattern.find("{id}"); at != std::string::npos; at = pattern.find("{id}", at + id.size()))
        pattern.replace(at, 4, id);
    return pattern;
}

/// "animals<TAB>Tiere" lines as the table's "category.animals" texts; lines starting with # are notes.
std::map<std::string, std::string> CategoryNames(const std::string& text) {
    std::map<std::string, std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline still counts: end becomes the text's size and start moves
        // past it, which ends the loop.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Files with Windows line ends would otherwise leave a carriage return at the end of each
        // name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t tab = line.find('\t');
        // Both sides of the first tab must hold something, so a line with only a key or only a
        // name is skipped.
        if (line.empty() || line[0] == '#' || tab == std::string::npos || tab == 0 || tab + 1 >= line.size()) continue;
        // A key given twice keeps its last name, and any further tab stays part of the name.
        out["category." + line.substr(0, tab)] = line.substr(tab + 1);
    }
    return out;
}

}  // namespace

std::string LanguageSwitcher::Chosen() {
    const std::string kept = Preferences::GetString(kLanguageKey);
    // The stored code is checked against the shipped languages, so one that is no longer known is
    // chosen afresh and overwritten below.
    if (TextTable::Find(kept)) return kept;
    const std::string chosen = TextTable::FromLocales(Application::PreferredLocales());
    Preferences::SetString(kLanguageKey, chosen);
    return chosen;
}

bool LanguageSwitcher::ApplyTexts(const std::string& contentDir, const std::string& code) {
    if (!TextTable::Find(code)) {
        Log::Warning(std::string(kTag) + "The game has no language \"" + code + "\"; it plays in English");
        TextTable::SetLanguage("en", {});
        return false;
    }
    if (code == "en") return TextTable::SetLanguage("en", {});
    const JsonNode entry = LanguageEntry(contentDir, code);
    std::map<std::string, std::string> texts;
    // An entry without "texts" falls back to a path built from the code, such as "text/de.json"
    // for "de".
    const std::string tablePath = json_fields::ContentPath(contentDir, entry["texts"].AsString("text/" + code + ".json"));
    Result<std::string> table = ReadTextFile(tablePath);
    // A failed read is turned into a failed parse result, so one branch below handles both and
    // falls back to English.
    auto parsed = table.ok() ? TextTable::Parse(*table) : Result<std::map<std::string, std::string>>::Fail(table.error());
    if (!parsed.ok()) {
        Log::Error(std::string(kTag) + "Could not read the texts " + tablePath + ": " + parsed.error());
        TextTable::SetLanguage("en", {});
        return false;
    }
    texts = std::move(*parsed);
    // The category names are laid over the table and win where both have the same key. Failing to
    // read them is only a warning, and the table's texts are still applied.
    if (const std::string names = entry["categoryNames"].AsString(); !names.empty()) {
        if (Result<std::string> tsv = ReadTextFile(json_fields::ContentPath(contentDir, names)); tsv.ok())
            for (auto& [key, name] : CategoryNames(*tsv)) texts[key] = name;
        else
            Log::Warning(std::string(kTag) + "No category names for " + code + ": " + tsv.error());
    }
    return TextTable::SetLanguage(code, std::move(texts));
}

LanguageSwitcher& LanguageSwitcher::Install(GameManager& gm, const std::string& contentDir) {
    LanguageSwitcher& s = gm.gameObject().AddComponent<LanguageSwitcher>();
    s.contentDir = contentDir;
    s.gameManager = &gm;
    // These are copies in the order of the English struct's fields. ApplyContent overwrites the
    // game manager's own fields, so this is what it returns to.
    s.english_ = {gm.characters, gm.blocklist, gm.bonusDictionary, gm.categoryInfos};
    return s;
}

void LanguageSwitcher::ApplyContent(const std::string& code) {
    GameManager* gm = gameManager.get();
    if (!gm) return;
    // A new choice cancels the wait for an earlier one; otherwise Update could go on probing for a
    // language no longer wanted.
    pending_.clear();
    if (code != "en" && !english_.categories.empty()) {
        // The page keeps each language's lists in a package of its own, fetched when chosen.
        const JsonNode entry = LanguageEntry(contentDir, code);
        // The first category's list stands for the whole package: if it is there, nothing is
        // fetched. The check for an empty list above is what allows front() and back() here.
        const std::string first =
            json_fields::ContentPath(contentDir, Fill(entry["words"].AsString(), english_.categories.front().saveId));
        // When no fetch is started, the code falls through and works with the files at hand, and
        // categories without them stay English.
        if (entry.IsObject() && !FileExists(first) && Application::FetchContentPackage("lumigrid-" + code)) {
            pending_ = code;
            // The package's files are all written before its loader returns: the last list means all.
            pendingProbe_ =
                json_fields::ContentPath(contentDir, Fill(entry["words"].AsString(), english_.categories.back().saveId));
            Log::Info(std::string(kTag) + "Fetching the " + code + " word lists and levels");
            return;
        }
    }
    // Everything goes back to English first, so switching from one foreign language to another
    // leaves nothing of the former behind, and the blocklist appended to below does not grow with
    // each switch.
    gm->characters = english_.characters;
    gm->blocklist = english_.blocklist;
    gm->bonusDictionary = english_.bonusDictionary;
    gm->categoryInfos = english_.categories;
    const JsonNode entry = code == "en" ? JsonNode() : LanguageEntry(contentDir, code);
    if (code != "en" && entry.IsObject()) {
        if (const std::string letters = entry["characters"].AsString(); !letters.empty()) gm->characters = letters;
        // The English blocklist stays: a German board must not spell an English slur either.
        if (const std::string list = entry["blocklist"].AsString(); !list.empty()) {
            Result<std::string> text = ReadTextFile(json_fields::ContentPath(contentDir, list));
            auto words = text.ok() ? BoardFairness::ParseBlocklist(*text) : Result<std::vector<std::string>>::Fail(text.error());
            if (words.ok())
                for (const std::string& w : *words) gm->blocklist.push_back(protocol::GridForm(w));
            else
                Log::Error(std::string(kTag) + "Could not read the " + code + " blocklist: " + words.error());
        }
        // This replaces the English dictionary even when the result is null.
        gm->bonusDictionary = Dictionary(code, entry["bonusDictionary"].AsString());
        int english = 0;
        // Each entry is still the English copy at this point, so skipping it leaves the whole
        // category English. With 20 English levels, a folder holding 19 is refused and the word
        // list is not taken either, so words and levels never mix languages.
        for (CategoryInfo& c : gm->categoryInfos) {
            const std::string words = json_fields::ContentPath(contentDir, Fill(entry["words"].AsString(), c.saveId));
            std::vector<std::string> levels;
            if (const std::string folder = entry["levels"].AsString(); !folder.empty())
                levels = ListFiles(json_fields::ContentPath(contentDir, Fill(folder, c.saveId)), ".json");
            // Counters and unlocking count the English levels: a language ships as many or none.
            if (!FileExists(words) || levels.size() != c.levelFiles.size()) {
                ++english;
                continue;
            }
            c.wordFile = TextAsset::FromFile(words);
            c.levelFiles.clear();
            for (const std::string& path : levels) c.levelFiles.push_back(TextAsset::FromFile(path));
            c.language = code;
        }
        if (english > 0)
            Log::Warning(std::string(kTag) + std::to_string(english) + " categories have no " + code +
                         " word list or levels and stay English");
    }
    // The level being played keeps its board; the next one comes from the new files.
    if (const CategoryInfo* active = gm->ActiveCategoryInfo();
        active && gm->ActiveGameMode() != GameManager::GameMode::Code)
        for (const CategoryInfo& c : gm->categoryInfos)
            if (c.saveId == active->saveId) {
                // The active category is matched by saveId because the list was rebuilt above, and
                // it is handed over again so that it carries the new files.
                gm->SetActiveCategoryInfo(c);
                break;
            }
}

std::shared_ptr<const WordDictionary> LanguageSwitcher::Dictionary(const std::string& code, const std::string& file) {
    if (file.empty()) return nullptr;
    // The cache is keyed by code alone. Failures are not stored, so an unreadable file is tried
    // again on the next call.
    if (auto kept = dictionaries_.find(code); kept != dictionaries_.end()) return kept->second;
    const std::string path = json_fields::ContentPath(contentDir, file);
    Result<std::string> text = ReadTextFile(path);
    auto parsed = text.ok() ? WordDictionary::Parse(*text) : Result<WordDictionary>::Fail(text.error());
    if (!parsed.ok()) {
        // An English word is no bonus on a German board: without its dictionary there is none.
        Log::Error(std::string(kTag) + "Could not read the " + code + " bonus-word dictionary " + path + ": " +
                   parsed.error());
        return nullptr;
    }
    auto dictionary = std::make_shared<const WordDictionary>(std::move(*parsed));
    dictionaries_[code] = dictionary;
    return dictionary;
}

void LanguageSwitcher::Update() {
    if (pending_.empty()) return;
    // The package lands outside any frame: on a still screen nothing else would look again.
    if (!FileExists(pendingProbe_)) {
        Engine::Current().RequestFrameIn(0.1);
        return;
    }
    // A copy is needed: ApplyContent takes the code by reference and clears pending_ first, which
    // would empty its own argument.
    const std::string code = pending_;
    // If another language has become current in the meantime, the package that arrived late is not
    // applied.
    if (code != TextTable::Language()) {
        pending_.clear();
        return;
    }
    // The category names come with the lists.
    ApplyTexts(contentDir, code);
    // This clears pending_ as well, so the next Update returns at once.
    ApplyContent(code);
    Log::Info(std::string(kTag) + "The " + code + " word lists and levels have arrived");
    if (GameManager* gm = gameManager.get(); gm && gm->m_screenMain) gm->m_screenMain->UpdateUI();
}

bool LanguageSwitcher::Use(const std::string& code) {
    if (!TextTable::Find(code)) return false;
    ApplyTexts(contentDir, code);
    // ApplyTexts falls back to English when the table cannot be read, so the content and the
    // stored preference follow the language actually in force, not the one asked for.
    ApplyContent(TextTable::Language());
    Preferences::SetString(kLanguageKey, TextTable::Language());
    Log::Info(std::string(kTag) + "The game plays in " + TextTable::Current().name);
    if (GameManager* gm = gameManager.get(); gm && gm->m_screenMain) gm->m_screenMain->UpdateUI();
    return true;
}

}  // namespace lg
