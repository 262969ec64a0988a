#pragma once
// The address a request comes from, as the rate limits and the logs see it. A request that
// arrives through one of our own proxies (nginx in front) carries the client in X-Forwarded-For;
// anybody else can write that header too, so it counts only when the peer is a trusted proxy,
// and then only up to the first hop that is not one of ours.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"

namespace lg::server {

/// The proxies whose X-Forwarded-For is believed: single addresses ("127.0.0.1", "::1") and
/// networks ("10.0.0.0/8", "fd00::/8"). Empty (the default) believes no header.
class TrustedProxies {
public:
    TrustedProxies() = default;
    /// Parses a comma- or space-separated list; fails on an entry that is no address or network.
    static Result<TrustedProxies> Parse(std::string_view list);

    /// True when address (textual IPv4 or IPv6, an IPv4-mapped IPv6 counts as IPv4) is listed.
    bool Contains(std::string_view address) const;
    bool Empty() const { return entries_.empty(); }

private:
    struct Entry {
        bool v6 = false;
        unsigned char bytes[16] = {};
        int prefix = 0;  ///< Bits that must match.
    };
    std::vector<Entry> entries_;
};

/// The client address of one request: the peer itself, or, when the peer is a trusted proxy,
/// the last hop of X-Forwarded-For (read from the right) that is not a trusted proxy. A header
/// that holds a hop which is no address stops the walk there: the hop before it is the last one
/// a trusted proxy wrote. peer is the socket's remote address in text.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor, const TrustedProxies& trusted);

/// The address in its canonical text ("::ffff:1.2.3.4" -> "1.2.3.4"), or nothing when it is
/// neither IPv4 nor IPv6.
std::optional<std::string> CanonicalAddress(std::string_view address);

}  // namespace lg::server
