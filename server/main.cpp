// lumigrid-server: the game server as a program of its own.
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "server/game_server.h"
#include "server/server_options.h"
#include "server/server_tools.h"

#ifndef LUMIGRID_CONTENT_DIR
#define LUMIGRID_CONTENT_DIR "content"
#endif

int main(int argc, char** argv) {
    using lg::server::ServerOptions;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (lg::server::IsServerTool(args)) return lg::server::RunServerTool(args, std::cout, std::cerr);
    const auto defaults = ServerOptions::Defaults(std::string(LUMIGRID_CONTENT_DIR) + "/images");
    const auto parsed = ServerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), defaults);
    if (!parsed) {
        std::cerr << "lumigrid-server: " << parsed.error() << "\n(see lumigrid-server --help)\n";
        return 2;
    }
    if (parsed->help) {
        std::cout << ServerOptions::HelpText(defaults) << lg::server::ServerToolsHelp();
        return 0;
    }

    // Block the stop signals before any thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // A client that hangs up mid-reply must not end the process.
    signal(SIGPIPE, SIG_IGN);
    // Every connection is a descriptor; the usual soft limit of 1024 would cap the server far
    // below its connection settings.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    lg::server::GameServer server;
    std::string error;
    if (!server.Start(parsed->settings, &error)) {
        std::cerr << "lumigrid-server: " << error << "\n";
        return 1;
    }
    std::cout << "listening on " << server.BaseUrl() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
