// `lumigrid-levels check` on a file: it ends with status 0 or 1, and passes exactly what the
// game's board reader plays.
#include <cstddef>
#include <cstdint>
#include <sstream>

#include "fuzz/fuzz_support.h"
#include "src/board/board.h"
#include "tools/levels/command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    const std::string path = fuzz::ScratchFolder() + "/level.json";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    fuzz::WritePlain(path, text);
    fuzz::InputClock clock;
    std::istringstream in;
    std::ostringstream out, err;
    CommandContext ctx{in, out, err, false};
    const int status = RunLevelTool({"check", path}, ctx);
    if (status != 0 && status != 1) fuzz::Fail("check ended with status " + std::to_string(status));
    if ((status == 0) != Board::FromText(text).ok()) fuzz::Fail("check and the game's reader disagree");
    return 0;
}
