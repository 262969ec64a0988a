// lumigrid-levels: the level-file tool. Everything but the process set-up is in the commands.
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/log.h"
#include "tools/levels/command.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    lg::Log::SetStderrEnabled(false);  // the tool reports problems itself, in its own words
    std::vector<std::string> args(argv + 1, argv + argc);
    lg::CommandContext context{std::cin, std::cout, std::cerr, isatty(STDERR_FILENO) != 0};
    const int status = lg::RunLevelTool(args, context);
    std::cout.flush();
    return status;
}
