/*
 * Converts colours between hexadecimal text and float components: Parse reads digit pairs into
 * bytes, and ToHex clamps and rounds through ToByte.
 */
#include "engine/core/math.h"

#include <cstdio>

namespace lg {
namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Clamping comes first, so out-of-range components still print as two digits; 0.5 gives 127.5,
// which rounds to 128, or 80 in hex.
int ToByte(float v) {
    if (v < 0) v = 0;
    if (v > 1) v = 1;
    return static_cast<int>(std::lround(v * 255.0f));
}
}  // namespace

bool Color::Parse(std::string_view text, Color* out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // "FF8000" fills 255, 128, 0 and keeps this alpha of 255; a failure leaves *out untouched.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[i] = hi * 16 + lo;
    }
    *out = FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

std::string Color::ToHex() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b), ToByte(a));
    return buf;
}

}  // namespace lg
