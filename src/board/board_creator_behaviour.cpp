#include "src/board/board_creator_behaviour.h"

#include "src/board/board_creator.h"

namespace lg {

void BoardCreatorBehaviour::Update() {
    if (BoardCreator::IsFinished()) BoardCreator::OnBoardWorkerFinished();
}

}  // namespace lg
