#pragma once
// ConsoleProgressBar: a one-line bar on the error stream for long runs, drawn only on a terminal.
#include <chrono>
#include <iosfwd>
#include <string>

namespace lg {

/// "[#######.............]  35/100 label", redrawn in place at most a few times a second.
class ConsoleProgressBar {
public:
    ConsoleProgressBar(std::ostream& err, bool enabled, long total, std::string label);
    ~ConsoleProgressBar();
    void Update(long done);
    /// Clears the bar's line (before printing something else, or at the end).
    void Clear();

private:
    void Draw();

    std::ostream& err_;
    bool enabled_;
    long total_;
    long done_ = 0;
    std::string label_;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

}  // namespace lg
