#pragma once
// BoardChecker: validates board records (level files, saved boards, generated boards) against the
// rules the game relies on, independently of the reader and of the generator. Each problem comes
// back as one line of text naming what is wrong.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.h"
#include "src/board/fwd.h"

namespace lg {

/// Placement and record rules of a board, as one independent check. The game's board reader runs
/// it first, so a record is played exactly when `lumigrid-levels check` passes it.
class BoardChecker {
public:
    /// NewBoard: every rule (level files, generated boards). SavedBoard: a board the game made and
    /// saved, to be restored: only what a player needs to complete it (a board without words, or
    /// with words sharing a line, stands).
    enum class Rules { NewBoard, SavedBoard };

    /// Longest text of a record read at all (the generator's largest board fits in it).
    static constexpr std::size_t kMaxRecordBytes = 8u << 20;
    /// Most JSON values a record may have (cells, words, placement fields): the largest board the
    /// generator makes, with its words, fits; the parsed tree of more would take memory out of
    /// proportion to the file.
    static constexpr std::size_t kMaxRecordValues = 1u << 19;
    /// The record of a text, parsed within the limits above; the error is a problem line.
    static Result<JsonNode> ParseRecord(std::string_view text);

    /// Problems of a record: its shape and types, then every rule CheckBoard applies.
    static std::vector<std::string> CheckRecord(const JsonNode& record, Rules rules = Rules::NewBoard);
    /// Problems of the text of a record (a level file).
    static std::vector<std::string> CheckText(std::string_view text);
    /// Problems of a board: the grid is rows x cols letters; every word has exactly one placement,
    /// inside the grid, spelling the word; no two words share a cell along the same line; found
    /// words are words of the board.
    static std::vector<std::string> CheckBoard(const Board& board, Rules rules = Rules::NewBoard);
};

}  // namespace lg
