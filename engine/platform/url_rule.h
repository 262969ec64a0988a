#pragma once
// The one rule for addresses the game hands to the platform to open (links from server replies,
// store pages, settings): only a well-formed http:// or https:// address with a host and no
// spaces or control characters. Application::OpenURL applies it before any backend sees the
// address, and the backends that start a browser check it again with this same function.
#include <string>
#include <string_view>

namespace lg {

class UrlRule {
public:
    /// True for an address the game may open.
    static bool IsWebAddress(std::string_view url);
    /// The host part of an http(s) address ("" when there is none), without port or brackets.
    static std::string HostOf(std::string_view url);
};

}  // namespace lg
