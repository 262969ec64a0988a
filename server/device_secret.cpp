/*
 * Makes the random secrets and codes that devices prove themselves with, and checks a presented
 * secret against its stored hash. Both generators draw through one helper that fills a whole
 * buffer from the kernel or fails, and they report that failure as an empty string. Hashing is
 * borrowed from DeviceKey, so stored secrets and device keys have the same form.
 */
#include "server/device_secret.h"

#include <sys/random.h>

#include <cerrno>

#include <openssl/crypto.h>

#include "server/field_rules.h"

namespace lg::server {
namespace {

bool FillRandom(unsigned char* out, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, so partial
        // reads are added up and EINTR is retried.
        const ssize_t n = getrandom(out + got, size - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::string NewDeviceSecret() {
    unsigned char bytes[32];
    if (!FillRandom(bytes, sizeof bytes)) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(sizeof bytes * 2);
    for (const unsigned char b : bytes) {
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 15]);
    }
    return text;
}

std::string RandomText(std::size_t length, std::string_view alphabet) {
    if (alphabet.empty() || alphabet.size() > 256) return {};
    // Bytes at or past the largest multiple of the alphabet's size are drawn again, so that every
    // letter is equally likely.
    const unsigned limit = 256u - 256u % static_cast<unsigned>(alphabet.size());
    std::string text;
    text.reserve(length);
    unsigned char pool[64];
    while (text.size() < length) {
        if (!FillRandom(pool, sizeof pool)) return {};
        for (const unsigned char b : pool) {
            // With 10 letters the limit is 250: bytes 250 to 255 are dropped, as they would favour
            // the first six letters.
            if (b >= limit) continue;
            text.push_back(alphabet[b % alphabet.size()]);
            if (text.size() == length) break;
        }
    }
    return text;
}

std::string SecretHash(std::string_view secret) { return DeviceKey(secret); }

bool SecretMatches(std::string_view storedHash, std::string_view secret) {
    if (storedHash.empty() || secret.empty()) return false;
    const std::string hash = SecretHash(secret);
    return hash.size() == storedHash.size() && CRYPTO_memcmp(hash.data(), storedHash.data(), hash.size()) == 0;
}

}  // namespace lg::server
