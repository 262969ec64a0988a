#pragma once
// BoardCreator: the process-wide front end of casual board generation. A request runs one
// BoardCreatorWorker on its own thread; a BoardCreatorBehaviour on the scene object
// "board_creator_behaviour" polls each frame and delivers the board on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "src/board/fwd.h"

namespace lg {

/// Static front end of the board generator; main thread only.
class BoardCreator {
public:
    /// One request. The worker takes its own copy: it sorts and trims the word list.
    struct BoardConfig {
        int rows = 0;
        int cols = 0;
        std::vector<std::string> words;
        std::string randomCharacters = "abcdefghijklmnopqrstuvwxyz";
        /// Search budget; 0 or less means none.
        std::int64_t algoTimeoutInMilliseconds = 2000;
        /// Attempts made before the budget may end the search.
        int numSamplesToGenerate = 0;
        /// Every random choice of the search; seeded from the clock unless the caller seeds it.
        Rng random{ClockSeed()};
        /// When set, even to an empty list, the finished board is made fair on the worker thread:
        /// words no board can hold fairly are left out, and filler letters are redrawn until
        /// every word reads once and none of these words reads anywhere (BoardFairness), placing
        /// the words again when crossing words spell the fault. A board still unfair after those
        /// bounded tries is delivered as it is, and the delivery logs why. Unset: no such pass.
        std::optional<std::vector<std::string>> blocklist;
        /// With a budget or attempt count: when the attempts end with a word left out, the full
        /// (backtracking) search places them all if any arrangement exists. Boards whose attempts
        /// place every word are the same either way; off, the best attempt stands (as the shipped
        /// levels were made).
        bool fullSearchWhenAttemptsFail = false;

        static std::uint64_t ClockSeed();
    };

    /// Receives the finished board, or nullptr when generation failed.
    using Callback = std::function<void(std::shared_ptr<Board>)>;

    /// Abandons any request in progress and starts this one. Returns at once; the callback runs
    /// on the main thread in a later frame, never inside this call.
    static void CreateBoard(BoardConfig boardConfig, Callback callback);
    /// Abandons the request in progress, if any; its callback is never called.
    static void Stop();
    static bool IsRunning();
    static bool IsFinished();
    /// Delivers the finished request: logs its error, if any, clears the state, then calls back.
    static void OnBoardWorkerFinished();
};

}  // namespace lg
