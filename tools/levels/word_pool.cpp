/*
 * Reads a word file whole and lets WordFile::Entries split and filter it, so the tool follows the
 * game's own rules; both failures name the file.
 */
#include "tools/levels/word_pool.h"

#include <fstream>
#include <sstream>

#include "src/game/word_file.h"

namespace lg {

Result<std::vector<std::string>> WordPool::Load(const std::string& path, int maxLength) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::vector<std::string>>::Fail("cannot read word file " + path);
    std::ostringstream text;
    text << in.rdbuf();
    auto entries = WordFile::Entries(text.str(), maxLength);
    if (!entries) return Result<std::vector<std::string>>::Fail("word file " + path + ": " + entries.error());
    return entries;
}

}  // namespace lg
