/*
 * Turns UTF-8 into code points and back into bytes through utf8proc, with NFC normalisation
 * working directly on the string.
 */
#include "protocol/utf8_points.h"

#include <utf8proc.h>

#include <cstdlib>

namespace lg::protocol::points {

bool Decode(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    utf8proc_ssize_t at = 0;
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    while (at < size) {
        utf8proc_int32_t c = 0;
        // Gives the bytes consumed, or a negative code for a malformed or cut-off sequence, so
        // each successful pass moves forward and the loop ends.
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
    // A value past U+10FFFF encodes to zero bytes, so nothing is appended for it.
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

std::string Encode(const std::vector<char32_t>& points) {
    std::string out;
    for (const char32_t c : points) Append(out, c);
    return out;
}

std::string Nfc(const std::string& text) {
    utf8proc_uint8_t* result = utf8proc_NFC(reinterpret_cast<const utf8proc_uint8_t*>(text.c_str()));
    if (!result) return text;
    std::string out(reinterpret_cast<const char*>(result));
    // utf8proc allocates the result with malloc, so the caller frees it once copied.
    std::free(result);
    return out;
}

}  // namespace lg::protocol::points
