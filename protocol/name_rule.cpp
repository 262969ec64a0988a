#include "protocol/name_rule.h"

#include <utf8proc.h>

#include <cstdlib>
#include <vector>

#include "protocol/protocol.h"
#include "protocol/utf8_points.h"

namespace lg::protocol {
namespace {

using points::Decode;
using points::Encode;
using points::Nfc;

utf8proc_category_t Category(char32_t c) { return utf8proc_category(static_cast<utf8proc_int32_t>(c)); }

bool IsMark(char32_t c) {
    const auto k = Category(c);
    return k == UTF8PROC_CATEGORY_MN || k == UTF8PROC_CATEGORY_MC || k == UTF8PROC_CATEGORY_ME;
}

bool IsNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

/// Shows something: letters, digits, punctuation, symbols; but not patterns drawn blank.
bool IsVisible(char32_t c) {
    if (c == 0x2800) return false;  // the blank Braille pattern, a symbol that draws nothing
    switch (Category(c)) {
        case UTF8PROC_CATEGORY_LU: case UTF8PROC_CATEGORY_LL: case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM: case UTF8PROC_CATEGORY_LO:
        case UTF8PROC_CATEGORY_ND: case UTF8PROC_CATEGORY_NL: case UTF8PROC_CATEGORY_NO:
        case UTF8PROC_CATEGORY_PC: case UTF8PROC_CATEGORY_PD: case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE: case UTF8PROC_CATEGORY_PI: case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO:
        case UTF8PROC_CATEGORY_SM: case UTF8PROC_CATEGORY_SC: case UTF8PROC_CATEGORY_SK:
        case UTF8PROC_CATEGORY_SO:
            return true;
        default:
            return false;
    }
}

std::size_t TrimBegin(const std::vector<char32_t>& p) {
    std::size_t i = 0;
    while (i < p.size() && IsUnicodeSpace(p[i])) ++i;
    return i;
}

void Trim(std::vector<char32_t>& p) {
    while (!p.empty() && IsUnicodeSpace(p.back())) p.pop_back();
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(TrimBegin(p)));
}

/// NFD of text that is already well formed: each mark stands apart, to be counted.
std::vector<char32_t> Decomposed(const std::vector<char32_t>& points) {
    const std::string text = Encode(points);
    utf8proc_uint8_t* result = utf8proc_NFD(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
    std::vector<char32_t> out;
    if (!result) return points;
    Decode(reinterpret_cast<const char*>(result), out);
    std::free(result);
    return out;
}

/// Whether some character carries more marks than allowed, counted fully decomposed so that
/// precomposed and decomposed spellings count alike.
bool HasTowerOfMarks(const std::vector<char32_t>& points) {
    int marks = 0;
    for (const char32_t c : Decomposed(points)) {
        marks = IsMark(c) ? marks + 1 : 0;
        if (marks > kMaxMarksPerCharacter) return true;
    }
    return false;
}

/// Normalises decoded text and decodes it again.
std::vector<char32_t> Normalised(const std::vector<char32_t>& points) {
    std::vector<char32_t> out;
    Decode(Nfc(Encode(points)), out);
    return out;
}

}  // namespace

bool IsControlCharacter(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool IsFormatCharacter(char32_t c) { return c <= 0x10FFFF && Category(c) == UTF8PROC_CATEGORY_CF; }

bool IsUnicodeSpace(char32_t c) {
    if ((c >= 0x09 && c <= 0x0D) || c == 0x85) return true;
    const auto k = Category(c);
    return k == UTF8PROC_CATEGORY_ZS || k == UTF8PROC_CATEGORY_ZL || k == UTF8PROC_CATEGORY_ZP;
}

bool IsInvisibleCharacter(char32_t c) {
    if (c > 0x10FFFF || IsNoncharacter(c)) return true;
    const utf8proc_property_t* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(c));
    if (property->ignorable) return true;  // Default_Ignorable_Code_Point
    switch (property->category) {
        case UTF8PROC_CATEGORY_CN:  // unassigned
        case UTF8PROC_CATEGORY_CO:  // private use
        case UTF8PROC_CATEGORY_CS:  // surrogates
        case UTF8PROC_CATEGORY_CF:  // other format characters
        case UTF8PROC_CATEGORY_ZL:  // line separator
        case UTF8PROC_CATEGORY_ZP:  // paragraph separator
            return true;
        default:
            return false;
    }
}

NameRuleResult CheckName(std::string_view text) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) return {NameVerdict::Malformed, {}};
    for (const char32_t c : points) {
        if (IsControlCharacter(c)) return {NameVerdict::Malformed, {}};
    }
    points = Normalised(points);
    // Before trimming: a separator is white space, but refused even at the ends.
    for (const char32_t c : points) {
        if (IsInvisibleCharacter(c)) return {NameVerdict::Invisible, {}};
    }
    Trim(points);
    if (points.size() > kMaxNameLength) return {NameVerdict::TooLong, {}};
    if (HasTowerOfMarks(points)) return {NameVerdict::TooManyMarks, {}};
    bool visible = false;
    for (const char32_t c : points) visible = visible || IsVisible(c);
    if (!visible) return {NameVerdict::NoVisible, {}};
    return {NameVerdict::Ok, Encode(points)};
}

std::string MendName(std::string_view text, std::size_t maxLength) {
    std::vector<char32_t> points;
    if (!Decode(text, points)) {
        // Keep the characters that decode; a stored name with a broken byte must stay usable.
        std::string ascii;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x80) ascii.push_back(c);
        }
        Decode(ascii, points);
    }
    std::vector<char32_t> kept;
    for (const char32_t c : points) {
        if (!IsControlCharacter(c) && !IsInvisibleCharacter(c)) kept.push_back(c);
    }
    // Marks past the limit go, counted decomposed; then the rest is composed again.
    std::vector<char32_t> limited;
    int marks = 0;
    for (const char32_t c : Decomposed(kept)) {
        marks = IsMark(c) ? marks + 1 : 0;
        if (marks <= kMaxMarksPerCharacter) limited.push_back(c);
    }
    std::vector<char32_t> out = Normalised(limited);
    Trim(out);
    if (out.size() > maxLength) out.resize(maxLength);
    // A cut may leave a character whose marks were cut off, or spaces at the end.
    Trim(out);
    bool visible = false;
    for (const char32_t c : out) visible = visible || IsVisible(c);
    return visible ? Encode(out) : std::string();
}

}  // namespace lg::protocol
