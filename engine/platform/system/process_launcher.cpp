/*
 * Starts children with posix_spawnp and collects their exit status with waitpid. The public calls
 * share SpawnChild and differ in who waits: Spawn and SpawnWatched leave WaitFor to a detached
 * thread, while Run blocks its caller until the child ends.
 */
#include "engine/platform/system/process_launcher.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace lg {
namespace {

Result<int> SpawnChild(const std::vector<std::string>& argv, bool quiet = false) {
    if (argv.empty() || argv[0].empty()) return Result<int>::Fail("no program to start");
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow argv's strings, which outlive the spawn call; the closing nullptr marks
    // the end of the list.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (quiet) {
        // A browser's complaints are not the game's log; the caller reports the outcome.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number instead of setting errno, so rc goes to strerror.
    if (rc != 0) return Result<int>::Fail("cannot start " + argv[0] + ": " + std::strerror(rc));
    return static_cast<int>(pid);
}

int WaitFor(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        // A signal can interrupt the wait while the child still runs; only other errors give up.
        if (errno != EINTR) return -1;
    }
    // An exit code is 0 to 255 and anything else is -1, so no result equals kRunning.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Result<int> ProcessLauncher::Spawn(const std::vector<std::string>& argv) {
    auto pid = SpawnChild(argv);
    if (!pid.ok()) return pid;
    // Reap it when it ends so no zombie stays behind; the opener returns quickly.
    std::thread([p = static_cast<pid_t>(*pid)] { WaitFor(p); }).detach();
    return pid;
}

Result<ProcessLauncher::ExitStatus> ProcessLauncher::SpawnWatched(const std::vector<std::string>& argv) {
    LG_TRY_ASSIGN(const int pid, SpawnChild(argv, true));
    // Shared with the waiting thread, which can still store the result after the caller drops its
    // copy.
    auto status = std::make_shared<std::atomic<int>>(kRunning);
    std::thread([p = static_cast<pid_t>(pid), status] { status->store(WaitFor(p)); }).detach();
    return status;
}

Result<int> ProcessLauncher::Run(const std::vector<std::string>& argv) {
    LG_TRY_ASSIGN(const int pid, SpawnChild(argv));
    return WaitFor(static_cast<pid_t>(pid));
}

}  // namespace lg
