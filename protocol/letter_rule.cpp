/*
 * Turns a word into the letters its grid cells show and sorts characters by whether a cell can
 * hold them. The text functions decode first, so malformed UTF-8 leaves early, and GridForm and
 * Graphemes both pass through Normalized to work on the same composed letters.
 */
#include "protocol/letter_rule.h"

#include <utf8proc.h>

#include "protocol/utf8_points.h"

namespace lg::protocol {
namespace {

constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kCapitalSharpS = 0x1E9E;

using points::Append;
using points::Decode;
using points::Nfc;

}  // namespace

std::string Normalized(std::string_view text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) return std::string(text);
    return Nfc(std::string(text));
}

std::string GridForm(std::string_view word) {
    std::vector<char32_t> points;
    if (!Decode(word, points)) return std::string(word);
    const std::string nfc = Normalized(word);
    Decode(nfc, points);
    std::string out;
    out.reserve(nfc.size());
    // Unicode's simple mapping has no capital for ß, so it is replaced here: "straße" becomes
    // "STRAẞE", still six letters.
    for (const char32_t c : points)
        Append(out, c == kSharpS ? kCapitalSharpS : static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c))));
    return out;
}

std::vector<std::string> Graphemes(std::string_view text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) return {};
    Decode(Normalized(text), points);
    std::vector<std::string> out;
    // Carried across the loop because some breaks, as between flag pairs, depend on more than two
    // neighbouring points.
    utf8proc_int32_t state = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The first point always opens a cluster, so out.back() exists; "x" plus U+0301 stays one
        // entry.
        if (i == 0 || utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(points[i - 1]),
                                                       static_cast<utf8proc_int32_t>(points[i]), &state))
            out.emplace_back();
        Append(out.back(), points[i]);
    }
    return out;
}

GridScript GridScriptOf(char32_t c) {
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
    // Tested before the category, since Hebrew and Arabic letters are LO too.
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
