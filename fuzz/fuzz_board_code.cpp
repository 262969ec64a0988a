// The board code reader: what it accepts is the one text of its code (written back byte for byte)
// and the recipe it gives for a small content is made without a fault; refusals are fine.
#include <cstddef>
#include <cstdint>

#include "engine/core/text_asset.h"
#include "fuzz/fuzz_support.h"
#include "src/board/board_code.h"
#include "src/game/code_boards.h"

namespace {

const lg::CodeContent& Content() {
    static const lg::CodeContent content = [] {
        lg::CodeContent c;
        c.characters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        c.blocklist = {"ANUS"};
        lg::CategoryInfo animals;
        animals.saveId = "animals";
        animals.wordFile = lg::TextAsset::FromString("animals", "CAT\nDOG\nHORSE\nZEBRA\nLION\nTIGER\nSEA LION\n");
        animals.levelFiles.push_back(lg::TextAsset::FromString(
            "001", "{\"rows\":4,\"cols\":4,\"words\":[\"CAT\"],\"boardCharacters\":[[\"C\",\"A\",\"T\",\"X\"],"
                   "[\"X\",\"X\",\"X\",\"X\"],[\"X\",\"X\",\"X\",\"X\"],[\"X\",\"X\",\"X\",\"X\"]],\"wordPlacements\":"
                   "[{\"word\":\"CAT\",\"row\":0,\"col\":0,\"h\":1,\"v\":0}]}"));
        c.categories.push_back(animals);
        c.difficulties.push_back(lg::DifficultyInfo{"Easy", 6, 6, 3, 6});
        return c;
    }();
    return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lg;
    fuzz::InputClock clock;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)BoardCode::FromInput(text);
    auto code = BoardCode::Decode(text);
    if (!code) return 0;
    const std::string written = code->Encode();
    if (written != text) fuzz::Fail("an accepted code is not written back as it was read");
    auto again = BoardCode::Decode(written);
    if (!again || !(*again == *code)) fuzz::Fail("a written code does not read back the same");
    (void)CodeBoards::Prepare(*code, Content());
    return 0;
}
