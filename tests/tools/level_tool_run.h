#pragma once
// Runs lumigrid-levels in-process as an author would from a shell, and the small file helpers
// its tests use on their scratch folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/levels/command.h"

namespace lg::testing_tools {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

inline ToolRun Tool(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    CommandContext ctx{in, out, err, false};
    const int status = RunLevelTool(args, ctx);
    return {status, out.str(), err.str()};
}

/// Writes the file, making its folder first.
inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace lg::testing_tools
