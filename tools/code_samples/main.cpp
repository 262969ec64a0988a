// lumigrid-code-samples: the page build's side of the cross-build comparison. Compiled to
// WebAssembly with the page's compiler and standard library and run under node, it prints what
// `lumigrid-levels code-samples` prints on the desktop, and the two must match byte for byte.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "src/game/code_boards.h"

int main(int argc, char** argv) {
    lg::Log::SetStderrEnabled(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: lumigrid-code-samples CONTENT_DIR [COUNT]\n");
        return 2;
    }
    const int count = argc > 2 ? std::atoi(argv[2]) : 500;
    auto content = lg::CodeContent::Load(argv[1]);
    if (!content) {
        std::fprintf(stderr, "%s\n", content.error().c_str());
        return 1;
    }
    const std::string out = lg::CodeBoards::SampleRecords(*content, count > 0 ? count : 500) +
                            lg::CodeBoards::DailySampleRecords(*content);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
