#pragma once
// Starts helper programs (the desktop's URL opener) directly, never through a shell, so nothing in
// an argument is ever interpreted as a command.
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace lg {

class ProcessLauncher {
public:
    /// Starts argv[0] (looked up on PATH) with the given arguments, stdin from /dev/null, and does
    /// not wait for it; the child is reaped in the background. Returns its process id.
    static Result<int> Spawn(const std::vector<std::string>& argv);
    /// Starts and waits; returns the exit status (or -1 when it died from a signal).
    static Result<int> Run(const std::vector<std::string>& argv);
};

}  // namespace lg
