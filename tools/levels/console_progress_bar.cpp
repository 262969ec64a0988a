/*
 * Redraws one console line in place: Update stores the count and calls Draw, at most once per 100
 * ms except for the first and the final draw. drawn_ records whether a bar is on screen, so Clear
 * and the destructor erase only what is there, and the first Update after Clear draws at once.
 */
#include "tools/levels/console_progress_bar.h"

#include <ostream>

namespace lg {

ConsoleProgressBar::ConsoleProgressBar(std::ostream& err, bool enabled, long total, std::string label)
    : err_(err), enabled_(enabled && total > 1), total_(total), label_(std::move(label)) {}

ConsoleProgressBar::~ConsoleProgressBar() { Clear(); }

void ConsoleProgressBar::Update(long done) {
    done_ = done;
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && done_ < total_ && now - lastDraw_ < std::chrono::milliseconds(100)) return;
    lastDraw_ = now;
    Draw();
}

void ConsoleProgressBar::Draw() {
    constexpr int kWidth = 30;
    // 35 of 100 gives 35 * 30 / 100 = 10 marks, rounded down, so the bar is full only at the end.
    const int filled = total_ > 0 ? static_cast<int>(done_ * kWidth / total_) : kWidth;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(kWidth, '.');
    err_ << "\r[" << bar << "] " << done_ << "/" << total_ << " " << label_ << std::flush;
    drawn_ = true;
}

void ConsoleProgressBar::Clear() {
    if (!drawn_) return;
    err_ << "\r\033[K" << std::flush;
    drawn_ = false;
}

}  // namespace lg
