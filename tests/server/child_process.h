#pragma once
// Programs the server tests run as child processes: the real lumigrid-server (killed with SIGKILL
// to test what survives) and nginx in front of several of them. Every wait is bounded.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace lg::server::test {

/// A free loopback TCP port right now (the kernel's pick; free until somebody else takes it).
inline int FreeLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &length) == 0) {
        port = ntohs(addr.sin_port);
    }
    ::close(fd);
    return port;
}

/// True once something accepts connections on the loopback port, waiting at most timeoutMs.
inline bool WaitForListener(int port, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<std::uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool up = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        ::close(fd);
        if (up) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

/// A child process, killed (SIGKILL unless told otherwise) and reaped at the end.
class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    /// Starts args[0]; its stdout comes back through StdoutFd() when captureStdout, else it and
    /// stderr go to /dev/null.
    bool Spawn(const std::vector<std::string>& args, bool captureStdout, bool stderrToo = false) {
        int out[2] = {-1, -1};
        if (captureStdout && pipe(out) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (captureStdout) {
            posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
            posix_spawn_file_actions_addclose(&actions, out[0]);
            posix_spawn_file_actions_addclose(&actions, out[1]);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        }
        if (captureStdout && stderrToo) {
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        } else {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        }
        std::vector<std::string> copy = args;
        std::vector<char*> argv;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, copy[0].c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (captureStdout) close(out[1]);
        if (rc != 0) {
            pid_ = -1;
            if (captureStdout) close(out[0]);
            return false;
        }
        stdout_ = out[0];
        return true;
    }

    /// The first line the child writes to stdout, waiting at most timeoutMs.
    std::string FirstLine(int timeoutMs) {
        std::string line;
        pollfd pfd{stdout_, POLLIN, 0};
        while (stdout_ >= 0 && line.find('\n') == std::string::npos) {
            if (poll(&pfd, 1, timeoutMs) <= 0) break;
            char buf[256];
            const ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        return line;
    }

    void Kill(int signal = SIGKILL) {
        if (stdout_ >= 0) close(stdout_);
        stdout_ = -1;
        if (pid_ <= 0) return;
        kill(pid_, signal);
        // A polite signal gets a few seconds before the hard one.
        for (int i = 0; signal != SIGKILL && i < 500; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (signal != SIGKILL) kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    bool Running() const { return pid_ > 0; }
    /// What the child wrote to the captured output until it holds `text` (or timeoutMs passed).
    std::string ReadUntil(const std::string& text, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        pollfd pfd{stdout_, POLLIN, 0};
        while (stdout_ >= 0 && captured_.find(text) == std::string::npos) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(&pfd, 1, static_cast<int>(left.count())) <= 0) break;
            char buf[512];
            const ssize_t n = read(stdout_, buf, sizeof buf);
            if (n <= 0) break;
            captured_.append(buf, static_cast<std::size_t>(n));
        }
        return captured_;
    }
    /// Waits (at most timeoutMs) for the child to end; its exit status, or -1.
    int Wait(int timeoutMs) {
        for (int waited = 0; pid_ > 0 && waited <= timeoutMs; waited += 10) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return -1;
    }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string captured_;
};

/// The real lumigrid-server program on a database, on the given port (0: any).
class ChildServer {
public:
    bool Spawn(const std::string& database, std::string* error, int port = 0,
               std::vector<std::string> extraArgs = {}) {
        const std::string program = std::string(LUMIGRID_BINARY_DIR) + "/lumigrid-server";
        std::vector<std::string> args = {program, "--database", database, "--port", std::to_string(port),
                                         "--images", ""};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        if (!process_.Spawn(args, true)) {
            *error = "cannot start " + program;
            return false;
        }
        // "listening on http://127.0.0.1:PORT"
        const std::string line = process_.FirstLine(10000);
        const std::size_t colon = line.rfind(':');
        if (line.rfind("listening on http://127.0.0.1:", 0) != 0 || colon == std::string::npos) {
            Kill();
            *error = "server did not start: " + line;
            return false;
        }
        port_ = std::stoi(line.substr(colon + 1));
        return true;
    }
    void Kill() { process_.Kill(); }
    ~ChildServer() { Kill(); }
    int port() const { return port_; }
    pid_t pid() const { return process_.pid(); }

private:
    ChildProcess process_;
    int port_ = 0;
};

}  // namespace lg::server::test
