#pragma once
// LevelPreview: opens one level file on the game screen for content authors. It reads the file
// into a board when it starts, hands it to the game manager, keeps the header's found count up
// to date and shows the complete banner once every word is found.
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "src/board/fwd.h"
#include "src/game/fwd.h"

namespace lg {

class Text;

class LevelPreview : public Component {
public:
    std::string levelFile;
    Ref<GameManager> gameManager;
    Ref<Text> title;
    Ref<Text> counter;
    Ref<GameObject> completeBanner;

    void Start() override;
    void Update() override;

    const std::shared_ptr<Board>& board() const { return board_; }
    bool complete() const { return complete_; }

private:
    std::shared_ptr<Board> board_;
    int shownFound_ = -1;
    bool complete_ = false;
};

}  // namespace lg
