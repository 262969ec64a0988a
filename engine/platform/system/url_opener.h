#pragma once
// Opens web addresses in the desktop's browser. Only http and https addresses are opened, and the
// opener is started without a shell, so an address from a server reply cannot run anything.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/result.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {

class UrlOpener {
public:
    /// The game's address rule (UrlRule::IsWebAddress).
    static bool IsAllowed(std::string_view url);
    /// The host part of an http(s) address ("" when there is none), without port or brackets.
    static std::string HostOf(std::string_view url);
    /// The command line that opens url (xdg-open on Linux).
    static std::vector<std::string> CommandFor(const std::string& url);
    /// Checks the address and starts the opener; fails with a reason when the address is refused
    /// or the opener cannot start.
    static Status Open(const std::string& url);
    /// The same, watched: the opener's exit status arrives later (non-zero: nothing was opened,
    /// as when the browser refuses to start). `command` replaces the opener (tests).
    static Result<ProcessLauncher::ExitStatus> OpenWatched(const std::string& url,
                                                          const std::vector<std::string>& command = {});
};

}  // namespace lg
