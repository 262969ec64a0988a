/*
 * Accepts or refuses an address by its length, scheme, characters and host, and extracts that host
 * by cutting the text down step by step.
 */
#include "engine/platform/url_rule.h"

#include <cctype>

namespace lg {
namespace {

// The prefix must be given in lower case, since only s is lowered.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// The part after "scheme://", or npos when the scheme is not http or https.
std::size_t AuthorityStart(std::string_view url) {
    if (StartsWithNoCase(url, "https://")) return 8;
    if (StartsWithNoCase(url, "http://")) return 7;
    return std::string_view::npos;
}

}  // namespace

std::string UrlRule::HostOf(std::string_view url) {
    const std::size_t start = AuthorityStart(url);
    if (start == std::string_view::npos) return "";
    std::string_view rest = url.substr(start);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (auto at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    if (!rest.empty() && rest.front() == '[') {
        // A bracketed IPv6 host contains colons itself, so it is cut at the bracket: "[::1]:80"
        // gives "::1".
        const auto close = rest.find(']');
        return close == std::string_view::npos ? "" : std::string(rest.substr(1, close - 1));
    }
    return std::string(rest.substr(0, rest.find(':')));
}

bool UrlRule::IsWebAddress(std::string_view url) {
    if (url.size() > 4096 || AuthorityStart(url) == std::string_view::npos) return false;
    // The unsigned type keeps bytes above 0x7f from comparing as negative, so they pass.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return !HostOf(url).empty();
}

}  // namespace lg
