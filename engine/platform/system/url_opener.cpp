/*
 * Checks each address against UrlRule before handing it to ProcessLauncher as a single argument.
 */
#include "engine/platform/system/url_opener.h"

#include "engine/platform/system/process_launcher.h"
#include "engine/platform/url_rule.h"

namespace lg {

std::string UrlOpener::HostOf(std::string_view url) { return UrlRule::HostOf(url); }

bool UrlOpener::IsAllowed(std::string_view url) { return UrlRule::IsWebAddress(url); }

std::vector<std::string> UrlOpener::CommandFor(const std::string& url) { return {"xdg-open", url}; }

Status UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) return Status::Fail("refused to open a non-web address: " + url);
    // The process id is dropped: Ok means the opener started, not that a page appeared.
    LG_TRY(ProcessLauncher::Spawn(CommandFor(url)));
    return Status::Ok();
}

Result<ProcessLauncher::ExitStatus> UrlOpener::OpenWatched(const std::string& url,
                                                           const std::vector<std::string>& command) {
    using R = Result<ProcessLauncher::ExitStatus>;
    if (!IsAllowed(url)) return R::Fail("refused to open a non-web address: " + url);
    std::vector<std::string> argv = command.empty() ? CommandFor(url) : command;
    // A replacement command gets the address as its last argument, so {"echo", "-n"} becomes
    // {"echo", "-n", url}; CommandFor has already added it.
    if (!command.empty()) argv.push_back(url);
    return ProcessLauncher::SpawnWatched(argv);
}

}  // namespace lg
