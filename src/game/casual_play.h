#pragma once
// CasualPlay: the casual boards. A casual board is generated in the background from a category's
// word file at one of the casual difficulties; it is the board of a fresh code, so it can be
// shared. Part of the game manager: it numbers the board requests (a late board of a game left
// is dropped), holds the code and word text of the board on its way, and plays it on arrival.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/board/board_creator.h"
#include "src/board/fwd.h"
#include "src/game/category_info.h"
#include "src/game/difficulty_info.h"

namespace lg {

class GameManager;

class CasualPlay {
public:
    explicit CasualPlay(GameManager& owner) : owner_(owner) {}

    /// Sends a board request; BoardCreator::CreateBoard by default. Tests put a fake here.
    using BoardRequester = std::function<void(BoardCreator::BoardConfig, BoardCreator::Callback)>;
    void SetRequester(BoardRequester requester) { requester_ = std::move(requester); }

    /// A new casual board of the category at a difficulty: the screen comes up empty with the
    /// loading indicator and the board follows.
    void Start(const CategoryInfo& category, int difficultyIndex);
    /// Plays on the category's saved casual board.
    void Continue(const CategoryInfo& category);
    /// Draws a fresh code for the active category at the difficulty and asks for its board.
    void Generate(const DifficultyInfo& difficulty);
    /// The delivery of a board asked for; a null board means generation failed.
    void Created(std::shared_ptr<Board> board);
    /// Drops a board still being generated when another game starts instead.
    void Abandon();

    /// Numbers a new request: only the board of the latest one is still wanted.
    std::uint64_t NextRequest() { return ++request_; }
    bool IsLatest(std::uint64_t request) const { return request == request_; }
    /// Hands a request to the requester; false (nothing sent) when there is none.
    bool Send(BoardCreator::BoardConfig config, BoardCreator::Callback delivered) const;

private:
    void Delivered(std::uint64_t request, const std::string& category, std::shared_ptr<Board> board);

    GameManager& owner_;
    BoardRequester requester_ = &BoardCreator::CreateBoard;
    std::uint64_t request_ = 0;
    /// The code and word text of the board being generated (the search gets the words bare).
    std::string pendingCode_;
    std::vector<std::string> pendingWords_;
};

}  // namespace lg
