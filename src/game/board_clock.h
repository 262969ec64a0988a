#pragma once
// BoardClock: the seconds on the board being played and the play record they go into (best
// times, the time kept on boards in progress, the daily puzzles done). Part of the game manager,
// whose game mode, category and level name the keys the times are kept under.
#include <string>

#include "src/game/play_record.h"

namespace lg {

class GameManager;

class BoardClock {
public:
    explicit BoardClock(GameManager& owner) : owner_(owner) {}

    double Elapsed() const { return elapsed_; }
    /// Counts a frame of play.
    void Tick(double seconds) { elapsed_ += seconds; }
    /// A board set up: it goes on from the time kept for it, or from zero.
    void Resume();
    /// Keeps the time of the board left, when it is still in progress.
    void Keep();
    /// The key the active board's time is kept under while it is in progress.
    std::string SaveKey() const;
    /// The best-time key: per level, per casual difficulty of a category, per code.
    std::string BestTimeKey() const;
    PlayRecord& Record() { return record_; }
    const PlayRecord& Record() const { return record_; }

private:
    GameManager& owner_;
    double elapsed_ = 0;
    PlayRecord record_;
};

}  // namespace lg
