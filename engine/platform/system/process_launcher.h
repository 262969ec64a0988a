#pragma once
// Starts helper programs (the desktop's URL opener) directly, never through a shell, so nothing in
// an argument is ever interpreted as a command.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

class ProcessLauncher {
public:
    /// Starts argv[0] (looked up on PATH) with the given arguments, stdin from /dev/null, and does
    /// not wait for it; the child is reaped in the background. Returns its process id.
    static Result<int> Spawn(const std::vector<std::string>& argv);
    /// Exit status of a watched child: kRunning until it ends, then its status (-1 for a signal).
    static constexpr int kRunning = -1000;
    using ExitStatus = std::shared_ptr<std::atomic<int>>;
    /// Like Spawn, with its output thrown away, and its exit status kept for the caller to poll.
    static Result<ExitStatus> SpawnWatched(const std::vector<std::string>& argv);
    /// Starts and waits; returns the exit status (or -1 when it died from a signal).
    static Result<int> Run(const std::vector<std::string>& argv);
};

}  // namespace lg
