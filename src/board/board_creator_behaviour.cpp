#include "src/board/board_creator_behaviour.h"

#include "engine/core/engine.h"
#include "src/board/board_creator.h"

namespace lg {

void BoardCreatorBehaviour::Awake() { requestFrame_ = Engine::Current().frameCount(); }

void BoardCreatorBehaviour::Update() {
    // While a board is being made on the worker, look for it every frame.
    if (BoardCreator::IsRunning()) Engine::Current().RequestFrame();
    // A request made during a frame (a tap arrives in the input phase, before the updates) gets
    // its board in a later frame even when a tiny board is done at once.
    if (Engine::Current().frameCount() <= requestFrame_) return;
    // The poller of a request abandoned earlier in this frame must not deliver its successor's.
    if (gameObject().IsDestroyed()) return;
    if (BoardCreator::IsFinished()) BoardCreator::OnBoardWorkerFinished();
}

}  // namespace lg
