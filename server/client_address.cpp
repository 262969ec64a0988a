/*
 * Works out which address a request is attributed to. Address text, whether from the configured
 * proxy list, the socket or the forwarding header, goes through one reader that yields a family
 * flag and raw bytes, so different spellings of an address compare equal. The proxy list is parsed
 * once into entries of bytes plus prefix length, and a lookup tests an address against them bit by
 * bit. The header is walked from its right end only while each hop is itself a listed proxy.
 */
#include "server/client_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace lg::server {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

/// Reads address text into 16 bytes; IPv4 (and IPv4-mapped IPv6) keep their 4 bytes first.
bool ReadAddress(std::string_view text, bool& v6, unsigned char (&bytes)[16]) {
    text = Trim(text);
    // "[::1]" as some proxies write it.
    if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
    if (text.empty() || text.size() > 64) return false;
    // inet_pton needs a NUL-terminated string, which a view does not promise; the size limit above
    // keeps this copy small.
    const std::string z(text);
    std::memset(bytes, 0, sizeof bytes);
    in_addr a4{};
    if (inet_pton(AF_INET, z.c_str(), &a4) == 1) {
        v6 = false;
        std::memcpy(bytes, &a4, 4);
        return true;
    }
    in6_addr a6{};
    if (inet_pton(AF_INET6, z.c_str(), &a6) != 1) return false;
    static constexpr unsigned char kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(&a6, kMapped, 12) == 0) {
        v6 = false;
        std::memcpy(bytes, reinterpret_cast<const unsigned char*>(&a6) + 12, 4);
        return true;
    }
    v6 = true;
    std::memcpy(bytes, &a6, 16);
    return true;
}

// Compares whole bytes first, then the leading bits of the next one: for 12 bits, one byte is
// compared in full and the second under mask 0xF0.
bool PrefixMatches(const unsigned char* a, const unsigned char* b, int bits) {
    const int whole = bits / 8;
    if (std::memcmp(a, b, static_cast<std::size_t>(whole)) != 0) return false;
    const int rest = bits % 8;
    // Must return before the masked compare: at 128 bits, whole is 16 and a[whole] would lie past
    // the array.
    if (rest == 0) return true;
    const unsigned mask = (0xFFu << (8 - rest)) & 0xFFu;
    return (a[whole] & mask) == (b[whole] & mask);
}

}  // namespace

Result<TrustedProxies> TrustedProxies::Parse(std::string_view list) {
    TrustedProxies out;
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find_first_of(", \t", pos);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view item = list.substr(pos, end - pos);
        pos = end + 1;
        if (item.empty()) continue;
        const std::size_t slash = item.find('/');
        Entry e;
        if (!ReadAddress(item.substr(0, slash), e.v6, e.bytes)) {
            return Result<TrustedProxies>::Fail("trusted proxy is not an address: " + std::string(item));
        }
        const int maxBits = e.v6 ? 128 : 32;
        // Without a slash the entry is a single address, so all its bits must match.
        e.prefix = maxBits;
        if (slash != std::string_view::npos) {
            const std::string_view bits = item.substr(slash + 1);
            int n = 0;
            // At most three digits keeps n at 999 or below, so the sum cannot overflow before the
            // range check.
            if (bits.empty() || bits.size() > 3) {
                return Result<TrustedProxies>::Fail("trusted proxy has a bad prefix length: " + std::string(item));
            }
            for (char c : bits) {
                if (c < '0' || c > '9') {
                    return Result<TrustedProxies>::Fail("trusted proxy has a bad prefix length: " + std::string(item));
                }
                n = n * 10 + (c - '0');
            }
            if (n > maxBits) {
                return Result<TrustedProxies>::Fail("trusted proxy has a bad prefix length: " + std::string(item));
            }
            e.prefix = n;
        }
        out.entries_.push_back(e);
    }
    return out;
}

bool TrustedProxies::Contains(std::string_view address) const {
    if (entries_.empty()) return false;
    bool v6 = false;
    unsigned char bytes[16];
    if (!ReadAddress(address, v6, bytes)) return false;
    for (const Entry& e : entries_) {
        // The families must agree first, since an IPv4 entry fills only 4 of the 16 bytes and
        // could otherwise match an IPv6 address by its leading bits.
        if (e.v6 == v6 && PrefixMatches(bytes, e.bytes, e.prefix)) return true;
    }
    return false;
}

std::optional<std::string> CanonicalAddress(std::string_view address) {
    bool v6 = false;
    unsigned char bytes[16];
    if (!ReadAddress(address, v6, bytes)) return std::nullopt;
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(v6 ? AF_INET6 : AF_INET, bytes, text, sizeof text)) return std::nullopt;
    return std::string(text);
}

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& trusted) {
    // A peer that is not a readable address is kept as given; Contains then refuses it, so the
    // header is ignored.
    std::string client = CanonicalAddress(peer).value_or(std::string(peer));
    if (forwardedFor.empty() || !trusted.Contains(client)) return client;
    // Right to left: each hop was written by the proxy after it; stop at the first that is not ours.
    std::size_t end = forwardedFor.size();
    while (true) {
        const std::size_t comma = forwardedFor.rfind(',', end == 0 ? 0 : end - 1);
        const std::size_t begin = (comma == std::string_view::npos || comma >= end) ? 0 : comma + 1;
        const std::string_view hop = Trim(forwardedFor.substr(begin, end - begin));
        const auto address = CanonicalAddress(hop);
        if (!address) return client;  // garbage: the last address a trusted proxy vouched for
        client = *address;
        if (!trusted.Contains(client)) return client;
        // Every hop was a trusted proxy, so the leftmost one is the answer.
        if (begin == 0) return client;
        end = begin - 1;
    }
}

}  // namespace lg::server
