/*
 * Reads, writes and lists files for the level tool, reporting failures as results instead of
 * exceptions from the file system calls. Read caps the size, Write replaces a file in one step,
 * and Expand turns a path into the files to process.
 */
#include "tools/levels/level_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/files.h"

namespace lg {

namespace fs = std::filesystem;

Result<std::string> LevelFiles::Read(const std::string& path) {
    ReadFailure why = ReadFailure::None;
    auto text = ReadTextFile(path, kMaxFileBytes, &why);
    if (text.ok()) return text;
    switch (why) {
        case ReadFailure::NotRegularFile: return Result<std::string>::Fail("not a regular file");
        case ReadFailure::TooLarge:
            return Result<std::string>::Fail("larger than " + std::to_string(kMaxFileBytes) + " bytes", ErrorKind::TooLarge);
        default: return Result<std::string>::Fail("cannot read the file", ErrorKind::Unreadable);
    }
}

Status LevelFiles::Write(const std::string& path, const std::string& text) {
    // The temporary file sits beside its target, so the rename stays within one folder.
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return Status::Fail("cannot write " + temp);
        out << text;
        // Buffered bytes may fail only when they reach the disk; flushing brings that out before
        // the rename replaces the old file.
        out.flush();
        if (!out) return Status::Fail("cannot write " + temp);
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) return Status::Fail("cannot rename " + temp + " to " + path + ": " + ec.message());
    return Status::Ok();
}

Result<std::vector<std::string>> LevelFiles::Expand(const std::string& path) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    if (ec || !fs::exists(status)) return Result<std::vector<std::string>>::Fail("no such file or folder");
    std::vector<std::string> files;
    if (fs::is_directory(status)) {
        for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path().string());
        // An error also ends the loop, so this check keeps a partial list from passing as
        // complete.
        if (ec) return Result<std::vector<std::string>>::Fail("cannot list the folder: " + ec.message());
        // Directory iteration has no specified order.
        std::sort(files.begin(), files.end());
    } else {
        files.push_back(path);
    }
    return files;
}

}  // namespace lg
