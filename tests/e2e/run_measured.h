#pragma once
// Runs a program to its end (killed after 60 s, a hang) and tells its exit, time, peak memory and
// output: for the whole-program tests of hostile input.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <vector>

#include "engine/core/files.h"

namespace lg::testing_e2e {

struct Measured {
    bool exited = false;     // ended by itself, not by a signal
    int status = -1;         // exit status
    double seconds = 0;
    long peakKb = 0;         // maximum resident set size
    std::string output;      // stdout and stderr
};

// Runs the program with stdout and stderr into a file; kills it after 60 s (a hang, well past any
// slow start on a loaded machine).
inline Measured RunMeasured(const std::vector<std::string>& args, const std::string& outFile) {
    Measured m;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::unsetenv("DISPLAY");
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    struct rusage ru {};
    for (;;) {
        pid_t r = wait4(pid, &status, WNOHANG, &ru);
        if (r == pid) break;
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(60)) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &ru);
            break;
        }
        usleep(2000);
    }
    m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    m.exited = WIFEXITED(status);
    m.status = m.exited ? WEXITSTATUS(status) : -WTERMSIG(status);
    m.peakKb = ru.ru_maxrss;
    auto text = ReadTextFile(outFile);
    m.output = text.ok() ? *text : "";
    return m;
}

}  // namespace lg::testing_e2e
