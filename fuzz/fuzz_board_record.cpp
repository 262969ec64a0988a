// The board record reader: the game plays exactly what check passes (with check's first line as
// its reason), and what it reads writes back to a record that reads as the same board.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_support.h"
#include "src/board/board.h"
#include "src/board/board_checker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    fuzz::InputClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto board = Board::FromText(text);
    const std::vector<std::string> problems = BoardChecker::CheckText(text);
    if (board.ok() != problems.empty()) fuzz::Fail("the game's reader and check disagree");
    if (!board.ok()) {
        if (board.error() != problems.front()) fuzz::Fail("the reader's reason is not check's first line");
        return 0;
    }
    const std::string written = board->ToJson().Dump();
    auto again = Board::FromText(written);
    if (!again.ok()) fuzz::Fail("a written record does not read back: " + again.error());
    if (!(*again == *board)) fuzz::Fail("a written record reads back as another board");
    if (again->ToJson().Dump() != written) fuzz::Fail("the record is not written the same way twice");
    if (!BoardChecker::CheckBoard(*again).empty()) fuzz::Fail("a board read back breaks the board rules");
    return 0;
}
