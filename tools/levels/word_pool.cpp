/*
 * Loads a word file through LevelFiles and lets the game's own reader pick the entries, putting
 * the path in front of either failure.
 */
#include "tools/levels/word_pool.h"

#include "src/game/word_file.h"
#include "tools/levels/level_files.h"

namespace lg {

Result<std::vector<std::string>> WordPool::Load(const std::string& path, int maxLength, const std::string& language) {
    auto text = LevelFiles::Read(path);
    // An Unreadable error would only repeat the prefix, so its text is left out.
    if (!text) return Result<std::vector<std::string>>::Fail("cannot read word file " + path + (text.kind() == ErrorKind::Unreadable ? std::string() : ": " + text.error()));
    auto entries = WordFile::GridEntries(*text, maxLength, language);
    if (!entries) return Result<std::vector<std::string>>::Fail("word file " + path + ": " + entries.error());
    return entries;
}

}  // namespace lg
