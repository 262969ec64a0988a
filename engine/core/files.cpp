/*
 * Reads, writes and lists files for the engine, reporting failures through return values. Writes
 * go to a temporary file that is flushed and then renamed over the target, so a reader sees either
 * the old content or the new. After a successful write an optional hook is told the path. Folder
 * helpers use the error_code overloads of std::filesystem for their queries and changes.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace lg {

namespace fs = std::filesystem;

namespace {
std::function<void(const std::string&)>& FileWrittenHook() {
    // Built on first use, so a hook can be set even during static initialization.
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) { FileWrittenHook() = std::move(hook); }

// Binary mode keeps the bytes as they are. Only the input stream is checked after the copy,
// because copying an empty file sets the fail bit on ss; an empty file thus gives an empty string.
Result<std::string> ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::Fail("cannot open " + path + ": " + std::strerror(errno));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return Result<std::string>::Fail("cannot read " + path);
    return ss.str();
}

// Exactly maxBytes is accepted, one more fails. With a limit of 100000, a file of 100001 bytes
// passes the first check at 65536 and fails the second at 100001.
Result<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Result<std::string>::Fail("cannot open " + path + ": " + std::strerror(errno));
    // The size is checked on the open file and the read is bounded, so a file that grows meanwhile
    // cannot slip past.
    std::string out;
    std::size_t chunk = 64 * 1024;
    for (;;) {
        const std::size_t at = out.size();
        out.resize(at + chunk);
        in.read(out.data() + at, static_cast<std::streamsize>(chunk));
        // Trims the buffer to what was really read, as the last chunk is usually short.
        out.resize(at + static_cast<std::size_t>(in.gcount()));
        if (out.size() > maxBytes)
            return Result<std::string>::Fail(path + " is larger than " + std::to_string(maxBytes) + " bytes");
        // A short read ends the loop. A file of exactly 65536 bytes needs a second pass that reads
        // nothing.
        if (!in) break;
        // Doubling keeps the number of reads low for large files; the cap of 4 MiB limits how far
        // a read can overshoot the limit.
        chunk = std::min<std::size_t>(chunk * 2, 4 << 20);
    }
    if (in.bad()) return Result<std::string>::Fail("cannot read " + path);
    return out;
}

Status WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode) {
    fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // Process id and random number keep concurrent writers apart.
    const std::string tmp = (dir / ("." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                                    std::to_string(rng() % 1000000)))
                                .string();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) return Status::Fail("cannot create " + tmp + ": " + std::strerror(errno));
    ::fchmod(fd, static_cast<mode_t>(mode));  // the umask may only have narrowed it further
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        // write may accept fewer bytes than asked, so the loop advances by what was taken and
        // retries after a signal.
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and unlink can overwrite errno.
            std::string err = std::strerror(errno);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Status::Fail("cannot write " + tmp + ": " + err);
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name pointing
    // at incomplete content.
    if (::fsync(fd) != 0) {
        std::string err = std::strerror(errno);
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot flush " + tmp + ": " + err);
    }
    // Some file systems report a write error only on close, so the target is not replaced until
    // this succeeds.
    if (::close(fd) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot close " + tmp + ": " + err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        std::string err = std::strerror(errno);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot replace " + path + ": " + err);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the file is already in place, so failure to open the folder is not reported.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Runs on the calling thread, and only once the new content is in place.
    if (const auto& hook = FileWrittenHook()) hook(path);
    return Status::Ok();
}

// Follows symbolic links; folders and paths that cannot be examined give false.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Looks at this folder only, not below it. A missing folder gives an empty list, and an empty
// extension matches every regular file.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        if (name.size() >= extension.size() && name.compare(name.size() - extension.size(), extension.size(), extension) == 0)
            out.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

bool MakeDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Asks for the final state, because create_directories also returns false when the folder
    // already exists.
    return fs::is_directory(path, ec);
}

bool RestrictToOwner(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fe;
        // Changing permissions through a link would alter its target, which may lie outside the
        // folder. Subfolders are skipped as well.
        if (it->is_symlink(fe) || !it->is_regular_file(fe)) continue;
        fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, fe);
    }
    return true;
}

}  // namespace lg
