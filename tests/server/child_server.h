#pragma once
// The real lumigrid-server program as a child process on a loopback port, for tests that need a
// process of its own (its own descriptor limit, or a SIGKILL).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace lg::server::test {

class ChildServer {
public:
    /// Starts the program with the given flags (a free port is picked) and waits for it to listen.
    bool Spawn(const std::vector<std::string>& flags, std::string* error) {
        int out[2];
        if (pipe(out) != 0) return Fail(error, "pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addclose(&actions, out[1]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const std::string program = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";
        std::vector<std::string> args = {program, "--port", "0"};
        args.insert(args.end(), flags.begin(), flags.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            return Fail(error, "cannot start " + program);
        }
        std::string line;
        pollfd pfd{out[0], POLLIN, 0};
        while (line.find('\n') == std::string::npos) {
            if (poll(&pfd, 1, 10000) <= 0) break;
            char buf[256];
            const ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        close(out[0]);
        const std::size_t colon = line.rfind(':');
        if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) {
            Stop();
            return Fail(error, "server did not start: " + line);
        }
        port_ = std::stoi(line.substr(colon + 1));
        return true;
    }
    /// SIGTERM, then SIGKILL if it has not ended within 10 s; reaps it.
    void Stop() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            usleep(50000);
        }
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~ChildServer() { Stop(); }
    int port() const { return port_; }
    pid_t pid() const { return pid_; }

private:
    static bool Fail(std::string* error, const std::string& why) {
        if (error) *error = why;
        return false;
    }
    pid_t pid_ = -1;
    int port_ = 0;
};

}  // namespace lg::server::test
