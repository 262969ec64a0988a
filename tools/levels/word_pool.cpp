#include "tools/levels/word_pool.h"

#include <fstream>
#include <set>
#include <sstream>

namespace lg {

std::vector<std::string> WordPool::Parse(const std::string& text, int maxLength) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        std::size_t b = 0, e = line.size();
        while (b < e && (line[b] == ' ' || line[b] == '\t' || line[b] == '\r')) ++b;
        while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
        line = line.substr(b, e - b);
        if (line.empty() || static_cast<int>(line.size()) > maxLength || !seen.insert(line).second) continue;
        out.push_back(std::move(line));
    }
    return out;
}

Result<std::vector<std::string>> WordPool::Load(const std::string& path, int maxLength) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::vector<std::string>>::Fail("cannot read word file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), maxLength);
}

}  // namespace lg
