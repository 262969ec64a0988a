#include "protocol/letter_rule.h"

#include <utf8proc.h>

#include <cstdlib>

namespace lg::protocol {
namespace {

constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kCapitalSharpS = 0x1E9E;

bool Decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t c = 0;
        const utf8proc_ssize_t n = utf8proc_iterate(bytes + at, size - at, &c);
        if (n <= 0 || c < 0) return false;
        out.push_back(static_cast<char32_t>(c));
        at += n;
    }
    return true;
}

void Append(std::string& out, char32_t c) {
    utf8proc_uint8_t buf[4];
    const auto n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(c), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

}  // namespace

std::string Normalized(std::string_view text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) return std::string(text);
    const std::string copy(text);
    utf8proc_uint8_t* result = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(copy.c_str()));
    if (!result) return copy;
    std::string out(reinterpret_cast<const char*>(result));
    std::free(result);
    return out;
}

std::string GridForm(std::string_view word) {
    std::vector<char32_t> points;
    if (!Decode(word, points)) return std::string(word);
    const std::string nfc = Normalized(word);
    Decode(nfc, points);
    std::string out;
    out.reserve(nfc.size());
    for (const char32_t c : points)
        Append(out, c == kSharpS ? kCapitalSharpS : static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
    return out;
}

std::vector<std::string> Graphemes(std::string_view text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) return {};
    Decode(Normalized(text), points);
    std::vector<std::string> out;
    utf8proc_int32_t state = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0 || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(points[i - 1]),
                                                       static_cast<utf8proc_int32_t>(points[i]), &state))
            out.emplace_back();
        Append(out.back(), points[i]);
    }
    return out;
}

GridScript GridScriptOf(char32_t c) {
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
    if (p->bidi_class == UTF8PROC_BIDI_CLASS_R || p->bidi_class == UTF8PROC_BIDI_CLASS_AL) return GridScript::RightToLeft;
    if (p->category == UTF8PROC_CATEGORY_LO) return GridScript::Caseless;
    return GridScript::Supported;
}

const char* GridScriptName(GridScript s) {
    switch (s) {
        case GridScript::RightToLeft: return "a right-to-left script";
        case GridScript::Caseless: return "a script without upper and lower case";
        case GridScript::Supported: break;
    }
    return "a supported script";
}

}  // namespace lg::protocol
