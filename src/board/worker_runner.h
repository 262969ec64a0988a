#pragma once
// WorkerRunner: runs a worker's job on the calling thread and asks it to stop when a deadline
// passes, timing only the job itself. Used by the level tool and the benchmarks; the game never
// waits for a job.
#include <chrono>
#include <cstdint>
#include <memory>

#include "src/board/fwd.h"

namespace lg {

/// Runs one job to its end or to its deadline.
class WorkerRunner {
public:
    struct Outcome {
        std::int64_t nanoseconds = 0;  // steady clock around the job's thread body
        bool stoppedAtDeadline = false;
    };

    /// Runs worker->Run() here; a watchdog thread calls Stop() when `deadline` passes first
    /// (zero or negative: no deadline). Returns once the job has ended.
    static Outcome Run(const std::shared_ptr<Worker>& worker, std::chrono::milliseconds deadline);
};

}  // namespace lg
