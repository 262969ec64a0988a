#pragma once
// Subcommands of lumigrid-levels. Each lives in a command_<name>.cpp of its own and registers
// itself with a static LevelCommand::Registration, so adding one touches no other file.
#include <iosfwd>
#include <string>
#include <vector>

namespace lg {

/// Streams and terminal facts a command runs with (tests pass string streams).
struct CommandContext {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool interactive = false;  // err is a terminal: progress bars are drawn
};

/// One subcommand of the tool.
struct LevelCommand {
    using Run = int (*)(const std::vector<std::string>& args, CommandContext& context);

    const char* name;
    const char* summary;  // one line for the command list
    const char* usage;    // full help text
    Run run;

    /// All registered commands, sorted by name.
    static std::vector<const LevelCommand*> All();
    static const LevelCommand* Find(const std::string& name);

    /// Registers a command at static initialisation.
    struct Registration {
        explicit Registration(const LevelCommand& command);
    };
};

/// Runs the tool with its arguments (without the program name); returns the exit status.
int RunLevelTool(const std::vector<std::string>& args, CommandContext& context);

}  // namespace lg
