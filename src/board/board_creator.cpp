#include "src/board/board_creator.h"

#include <atomic>
#include <chrono>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "src/board/board.h"
#include "src/board/board_creator_behaviour.h"
#include "src/board/board_creator_worker.h"

namespace lg {
namespace {

struct CreatorState {
    std::shared_ptr<BoardCreatorWorker> boardCreatorWorker;
    Ref<BoardCreatorBehaviour> boardCreatorBehaviour;
    BoardCreator::Callback onFinishedCallback;
};

CreatorState& State() {
    static CreatorState state;
    return state;
}

}  // namespace

std::uint64_t BoardCreator::BoardConfig::ClockSeed() {
    // Two configs made in the same clock tick still get different seeds.
    static std::atomic<std::uint64_t> counter{0};
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return now ^ (counter.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull);
}

void BoardCreator::CreateBoard(BoardConfig boardConfig, Callback callback) {
    Stop();
    CreatorState& s = State();
    s.onFinishedCallback = std::move(callback);
    s.boardCreatorWorker = std::make_shared<BoardCreatorWorker>(std::move(boardConfig));
    if (Engine* engine = Engine::CurrentOrNull()) {
        GameObject& object = engine->CreateObject("board_creator_behaviour");
        s.boardCreatorBehaviour = Ref<BoardCreatorBehaviour>(&object.AddComponent<BoardCreatorBehaviour>());
    } else {
        Log::Error("BoardCreator", "No engine is running; the board will not be delivered");
    }
    s.boardCreatorWorker->StartWorker();
}

void BoardCreator::Stop() {
    CreatorState& s = State();
    if (s.boardCreatorWorker) {
        // Abandoned, not awaited: the worker's thread ends on its own and is joined at exit.
        s.boardCreatorWorker->Stop();
        s.boardCreatorWorker.reset();
    }
    if (BoardCreatorBehaviour* behaviour = s.boardCreatorBehaviour.get()) GameObject::Destroy(&behaviour->gameObject());
    s.boardCreatorBehaviour.reset();
}

bool BoardCreator::IsRunning() { return State().boardCreatorWorker != nullptr; }

bool BoardCreator::IsFinished() {
    const auto& worker = State().boardCreatorWorker;
    return worker && worker->Stopped();
}

void BoardCreator::OnBoardWorkerFinished() {
    CreatorState& s = State();
    if (!s.boardCreatorWorker) return;
    // Stopped was read under the worker's stop lock, so its result is complete here.
    std::shared_ptr<Board> board = s.boardCreatorWorker->CompletedBoard();
    const std::string error = s.boardCreatorWorker->Error();
    if (!error.empty()) Log::Error(error);
    // A board that could not be mended is still a playable board: better than none.
    if (board && !s.boardCreatorWorker->FairnessProblem().empty())
        Log::Info("BoardCreator", "Could not make the board fair; delivering it as it is: " +
                  s.boardCreatorWorker->FairnessProblem());
    Stop();
    // A copy: the callback may well start the next request, which replaces the stored one.
    Callback callback = s.onFinishedCallback;
    if (callback) callback(std::move(board));
}

}  // namespace lg
