/*
 * Keeps one process-wide State, the current language's code and its texts, and turns keys,
 * parameters and numbers into display strings from it. Parse reads a table without touching that
 * state; its result goes to SetLanguage, which replaces every text, so AddTexts has to come after
 * it or its additions are cleared. Get looks a key up and falls back to the caller's English, and
 * Format hands what Get returns to Fill. SetLanguage and AddTexts both raise the generation, which
 * tells texts already on screen to format themselves again.
 */
#include "src/support/text_table.h"

#include <algorithm>
#include <cctype>

#include "engine/core/json.h"

namespace lg {
namespace {

struct State {
    std::string code = "en";
    std::map<std::string, std::string, std::less<>> texts;
    // Starts at 1 because a TranslatedText starts at 0: one that has applied nothing yet sees a
    // difference at its first check.
    unsigned generation = 1;
};

State& Shared() {
    static State s;
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const std::vector<LanguageInfo>& TextTable::Languages() {
    // English keeps the space between digit groups it has always shown; the others write numbers
    // their own way (no-break spaces, so a number never breaks over two lines).
    static const std::vector<LanguageInfo> kLanguages = {
        {"en", "English", " ", "."},
        {"de", "Deutsch", ".", ","},
        {"es", "Español", ".", ","},
        {"fr", "Français", "\u00A0", ","},
        {"pl", "Polski", "\u00A0", ","},
        {"ru", "Русский", "\u00A0", ","},
    };
    return kLanguages;
}

const LanguageInfo* TextTable::Find(std::string_view code) {
    for (const LanguageInfo& l : Languages())
        if (code == l.code) return &l;
    return nullptr;
}

std::string TextTable::FromLocales(const std::vector<std::string>& locales) {
    for (const std::string& locale : locales) {
        // With no separator find_first_of gives npos and substr keeps the whole string, so "fr"
        // passes through; "de_AT.UTF-8" is cut to "de".
        const std::string tag = Lower(locale.substr(0, locale.find_first_of("-_.@")));
        if (const LanguageInfo* l = Find(tag)) return l->code;
    }
    return "en";
}

Result<std::map<std::string, std::string>> TextTable::Parse(std::string_view json) {
    using R = Result<std::map<std::string, std::string>>;
    auto doc = JsonNode::Parse(json);
    if (!doc.ok()) return R::Fail(doc.error());
    if (!doc->IsObject()) return R::Fail("a language table is one JSON object from key to text");
    std::map<std::string, std::string> out;
    for (const std::string& key : doc->Keys()) {
        const JsonNode v = (*doc)[key];
        if (!v.IsString()) return R::Fail("the text of \"" + key + "\" is not a string");
        out[key] = v.AsString();
    }
    return out;
}

bool TextTable::SetLanguage(std::string_view code, std::map<std::string, std::string> texts) {
    const LanguageInfo* l = Find(code);
    if (!l) return false;
    State& s = Shared();
    s.code = l->code;
    s.texts.clear();
    // The two maps differ in comparator type, so the map cannot be moved whole. Keys are const
    // inside a map and are copied; only the texts are moved.
    for (auto& [k, v] : texts) s.texts.emplace(k, std::move(v));
    ++s.generation;
    return true;
}

void TextTable::AddTexts(const std::map<std::string, std::string>& texts) {
    State& s = Shared();
    for (const auto& [k, v] : texts) s.texts[k] = v;
    ++s.generation;
}

const std::string& TextTable::Language() { return Shared().code; }

const LanguageInfo& TextTable::Current() {
    const LanguageInfo* l = Find(Shared().code);
    return l ? *l : Languages().front();
}

unsigned TextTable::Generation() { return Shared().generation; }

std::string TextTable::Get(TextId id) { return Get(id.key, id.english); }

std::string TextTable::Get(std::string_view key, std::string_view english) {
    const State& s = Shared();
    if (auto it = s.texts.find(key); it != s.texts.end()) return it->second;
    return std::string(english);
}

std::string TextTable::Format(TextId id, const std::vector<std::string>& args) { return Fill(Get(id), args); }

std::string TextTable::Fill(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            std::size_t j = i + 1;
            std::size_t n = 0;
            // Reads at most three digits, which keeps n below 1000 and free of overflow. "{1234}"
            // finds a digit where '}' must be and stays as written. Parameters scans by the same
            // limit, so keep the two alike.
            while (j < text.size() && j < i + 4 && std::isdigit(static_cast<unsigned char>(text[j])))
                n = n * 10 + static_cast<std::size_t>(text[j++] - '0');
            if (j > i + 1 && j < text.size() && text[j] == '}' && n < args.size()) {
                out += args[n];
                // Resumes after the '}', so an inserted argument is never scanned itself: a
                // player's "{1}" shows as typed.
                i = j;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::vector<int> TextTable::Parameters(std::string_view text) {
    std::vector<int> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        std::size_t j = i + 1;
        int n = 0;
        while (j < text.size() && j < i + 4 && std::isdigit(static_cast<unsigned char>(text[j])))
            n = n * 10 + (text[j++] - '0');
        if (j > i + 1 && j < text.size() && text[j] == '}') out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::string TextTable::Ordinal(int n) {
    const std::string number = std::to_string(n);
    const std::string& code = Shared().code;
    if (code == "de" || code == "pl") return number + ".";
    if (code == "es") return number + ".\u00BA";
    if (code == "fr") return number + (n == 1 ? "er" : "e");
    if (code == "ru") return number + "-\u0439";
    const int lastTwo = n % 100, last = n % 10;
    // 11, 12 and 13 are tested before the last digit: 112 gives lastTwo 12 and "112th", while 22
    // gives "22nd".
    const char* suffix = (lastTwo >= 11 && lastTwo <= 13) ? "th" : last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
    return number + suffix;
}

std::string TextTable::Number(std::int64_t value) {
    // Adding 1 before negating keeps the lowest int64 in range; the 1 is given back in unsigned
    // arithmetic.
    const std::string digits = std::to_string(value < 0 ? -(value + 1) + 1ull : static_cast<unsigned long long>(value));
    const std::string separator = Current().groupSeparator;
    std::string out = value < 0 ? "-" : "";
    // The first group takes the one to three digits left over. 1234567 has lead 1, so separators
    // go before indexes 1 and 4: 1, 234, 567.
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i >= lead && (i - lead) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

}  // namespace lg
