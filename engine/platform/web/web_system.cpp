// The desktop's system services (engine/platform/system/) as a page has them: the network is
// reachable while the browser says it is online, and a page starts no programs. The browser
// build links this file in place of network_probe.cpp and process_launcher.cpp.
#include <emscripten.h>

#include "engine/platform/system/network_probe.h"
#include "engine/platform/system/process_launcher.h"

namespace lg {

bool NetworkProbe::IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") return true;
    return host.rfind("127.", 0) == 0;
}

bool NetworkProbe::HasExternalInterface() {
    return EM_ASM_INT({ return (typeof navigator === "undefined" || navigator.onLine) ? 1 : 0; }) != 0;
}

NetworkReachability NetworkProbe::Check(const std::string& host) {
    if (!host.empty() && IsLoopbackHost(host)) return NetworkReachability::ReachableViaLocalAreaNetwork;
    return HasExternalInterface() ? NetworkReachability::ReachableViaLocalAreaNetwork
                                  : NetworkReachability::NotReachable;
}

Result<int> ProcessLauncher::Spawn(const std::vector<std::string>& argv) {
    return Result<int>::Fail("a web page cannot start " + (argv.empty() ? std::string("programs") : argv[0]));
}

Result<int> ProcessLauncher::Run(const std::vector<std::string>& argv) { return Spawn(argv); }

Result<ProcessLauncher::ExitStatus> ProcessLauncher::SpawnWatched(const std::vector<std::string>& argv) {
    return Result<ExitStatus>::Fail(Spawn(argv).error());
}

}  // namespace lg
