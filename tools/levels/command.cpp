/*
 * Keeps the list of subcommands and dispatches the command line to one of them. Commands add
 * themselves during static initialisation, before RunLevelTool looks one up by its first argument
 * and passes it the remaining ones. Usage errors found here go to the error stream with status 2;
 * help that was asked for goes to normal output with status 0.
 */
#include "tools/levels/command.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace lg {
namespace {

std::vector<const LevelCommand*>& Registry() {
    // A function-local static is built on first use, so registrations from other source files work
    // in whatever order their static initialisers run.
    static std::vector<const LevelCommand*> commands;
    return commands;
}

void PrintHelp(std::ostream& out) {
    out << "Usage: lumigrid-levels COMMAND [OPTIONS]\n"
           "\n"
           "Builds, checks and shows Lumigrid level files (board records).\n"
           "\n"
           "Commands:\n";
    for (const LevelCommand* c : LevelCommand::All()) {
        std::string name = c->name;
        // Pads short names to 16 columns and, through the max, never cuts a longer one: "batch"
        // gets 11 spaces.
        name.resize(std::max<std::size_t>(name.size(), 16), ' ');
        out << "  " << name << c->summary << "\n";
    }
    out << "\nRun 'lumigrid-levels COMMAND --help' for the options of a command.\n";
}

}  // namespace

// Only the address is stored, so the command must live as long as the program.
LevelCommand::Registration::Registration(const LevelCommand& command) { Registry().push_back(&command); }

std::vector<const LevelCommand*> LevelCommand::All() {
    // Sorts a copy, which leaves the registry in registration order.
    auto all = Registry();
    std::sort(all.begin(), all.end(), [](const LevelCommand* a, const LevelCommand* b) { return std::strcmp(a->name, b->name) < 0; });
    return all;
}

const LevelCommand* LevelCommand::Find(const std::string& name) {
    for (const LevelCommand* c : Registry())
        if (name == c->name) return c;
    return nullptr;
}

int RunLevelTool(const std::vector<std::string>& args, CommandContext& context) {
    if (args.empty()) {
        PrintHelp(context.err);
        return 2;
    }
    const std::string& first = args[0];
    if (first == "--help" || first == "-h" || first == "help") {
        if (args.size() > 1) {
            if (const LevelCommand* c = LevelCommand::Find(args[1])) {
                context.out << c->usage;
                return 0;
            }
            context.err << "lumigrid-levels: unknown command '" << args[1] << "'\n";
            return 2;
        }
        PrintHelp(context.out);
        return 0;
    }
    const LevelCommand* command = LevelCommand::Find(first);
    if (!command) {
        context.err << "lumigrid-levels: unknown command '" << first << "'\n\n";
        PrintHelp(context.err);
        return 2;
    }
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Help wins over everything else on the line, so the command neither runs nor checks its other
    // options.
    for (const auto& a : rest)
        if (a == "--help" || a == "-h") {
            context.out << command->usage;
            return 0;
        }
    return command->run(rest, context);
}

}  // namespace lg
