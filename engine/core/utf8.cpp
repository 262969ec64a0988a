/*
 * Converts between UTF-8 bytes and code points, and upper-cases text without using the locale.
 * DecodeOne holds the validity rules, shared by Decode, IsValid and the string form of ToUpper, so
 * they agree on what is malformed. Append is the matching encoder behind both Encode overloads and
 * ToUpper. Decode and IsValid stop at the first bad sequence, whereas ToUpper copies bad bytes
 * through.
 */
#include "engine/core/utf8.h"

#include <cstdio>

namespace lg::utf8 {
namespace {

// Length of the sequence at p (n bytes left) and its code point, or 0 when it is not valid.
std::size_t DecodeOne(const unsigned char* p, std::size_t n, char32_t* cp) {
    // Needs n to be at least 1. For C3 A9 the lead byte leaves 3, and (3 << 6) | 0x29 gives 0xE9.
    const unsigned b0 = p[0];
    if (b0 < 0x80) {
        *cp = b0;
        return 1;
    }
    std::size_t len;
    char32_t min;
    char32_t value;
    if ((b0 & 0xE0) == 0xC0) {
        // min is the smallest code point that needs this length; it is used below to refuse
        // overlong forms such as C0 80 for zero.
        len = 2, min = 0x80, value = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, min = 0x800, value = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, min = 0x10000, value = b0 & 0x07;
    } else {
        return 0;  // a continuation byte or 0xF8..0xFF
    }
    // A sequence cut off by the end of the text is refused before its missing bytes would be read.
    if (n < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        value = (value << 6) | (p[i] & 0x3F);
    }
    // Surrogates and values above 0x10FFFF are not encodable characters, even when the bit pattern
    // is well formed.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    *cp = value;
    return len;
}

}  // namespace

bool Decode(std::string_view text, std::u32string* out, std::size_t* errorOffset) {
    // Never more code points than bytes: size once, write through a pointer, trim at the end.
    out->resize(text.size());
    char32_t* w = out->data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {  // the common case: ASCII letters
            *w++ = p[i++];
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = DecodeOne(p + i, n - i, &cp);
        if (len == 0) {
            // On failure out keeps the code points decoded so far: for "ab" followed by FF it
            // holds "ab" and the offset is 2.
            out->resize(static_cast<std::size_t>(w - out->data()));
            if (errorOffset) *errorOffset = i;
            return false;
        }
        *w++ = cp;
        i += len;
    }
    out->resize(static_cast<std::size_t>(w - out->data()));
    return true;
}

Result<std::u32string> Decode(std::string_view text) {
    std::u32string out;
    std::size_t at = 0;
    if (!Decode(text, &out, &at)) return Result<std::u32string>::Fail("invalid UTF-8 at byte " + std::to_string(at));
    return out;
}

// Walks the text as Decode does but stores nothing, so it needs no allocation.
bool IsValid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (p[i] < 0x80) {
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t len = DecodeOne(p + i, n - i, &cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Counts the bytes that are not continuation bytes: 61 C3 A9 gives 2. Nothing is validated, so the
// count equals the number of code points only for valid text.
std::size_t Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void Append(std::string& out, char32_t cp) {
    // Replaced before the length is chosen, so the output stays valid UTF-8 for any input value.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // 0x20AC splits into 2, 2 and 0x2C, giving E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::string Encode(std::u32string_view cps) {
    std::string out;
    // One byte per code point is exact for ASCII; other text makes the string grow.
    out.reserve(cps.size());
    for (char32_t cp : cps) Append(out, cp);
    return out;
}

std::string CodeName(char32_t cp) {
    char buf[16];
    // Pads to at least four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

// Maps one code point to one code point and returns anything it has no rule for unchanged.
char32_t ToUpper(char32_t c) {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 0x20 : c;
    // Latin-1 Supplement. The micro sign's capital is Greek capital mu; sharp s has none of one
    // code point.
    if (c < 0x100) {
        if (c == 0xB5) return 0x39C;
        if (c == 0xFF) return 0x178;
        // 0xF7 is the division sign, which sits among the small letters but has no case.
        if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
        return c;
    }
    // Latin Extended-A: capital and small letters in pairs; the pairs change parity twice.
    if (c < 0x180) {
        // Must come before the pair rule, which would turn 0x131 into 0x130, the dotted capital I.
        if (c == 0x131) return U'I';  // dotless i
        if (c == 0x17F) return U'S';  // long s
        if (c == 0x138 || c == 0x149) return c;  // kra, n preceded by apostrophe: no capital
        // Capitals are even here, so 0x101 becomes 0x100.
        if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return (c & 1) ? c - 1 : c;
        // Capitals are odd here, so 0x13A becomes 0x139.
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c : c - 1;
        return c;
    }
    // Greek.
    if (c >= 0x370 && c < 0x400) {
        switch (c) {
            case 0x3AC: return 0x386;
            case 0x3AD: return 0x388;
            case 0x3AE: return 0x389;
            case 0x3AF: return 0x38A;
            case 0x3CC: return 0x38C;
            case 0x3CD: return 0x38E;
            case 0x3CE: return 0x38F;
            // Handled apart because subtracting 0x20 would give 0x3A2, which is unassigned.
            case 0x3C2: return 0x3A3;  // final sigma
            default: break;
        }
        if (c >= 0x3B1 && c <= 0x3CB) return c - 0x20;
        return c;
    }
    // Basic Cyrillic.
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    // These capitals lie 0x50 lower: 0x451 becomes 0x401.
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

std::string ToUpper(std::string_view text) {
    std::string out;
    // Only a starting size, as byte lengths can change: dotless i takes two bytes and its capital
    // one.
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        char32_t cp = 0;
        const std::size_t len = DecodeOne(p + i, n - i, &cp);
        if (len == 0) {
            // Copies one bad byte as it is and resumes at the next, so malformed input is
            // preserved and the loop still advances.
            out.push_back(static_cast<char>(p[i++]));
            continue;
        }
        Append(out, ToUpper(cp));
        i += len;
    }
    return out;
}

}  // namespace lg::utf8
