/*
 * Reads and writes whole files through POSIX calls and does folder chores through std::filesystem.
 * Reading is capped and limited to regular files; writing goes to a temporary file that is renamed
 * over the target, so a reader sees the old content or the new, not a mixture. Failures come back
 * as a result, a status, false or an empty list, with the errno value where the caller asks for
 * it.
 */
#include "engine/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <utility>

namespace lg {

namespace fs = std::filesystem;

namespace {
// One hook for the whole process, built on first use. Setting another replaces it, and an empty
// function turns it off.
std::function<void(const std::string&)>& FileWrittenHook() {
    static std::function<void(const std::string&)> hook;
    return hook;
}
}  // namespace

void SetFileWrittenHook(std::function<void(const std::string& path)> hook) { FileWrittenHook() = std::move(hook); }

Result<std::string> ReadTextFile(const std::string& path) { return ReadTextFile(path, kDefaultReadLimit); }

Result<std::string> ReadTextFile(const std::string& path, std::size_t maxBytes, ReadFailure* why) {
    auto fail = [why](ReadFailure kind, std::string text) {
        if (why) *why = kind;
        return Result<std::string>::Fail(std::move(text));
    };
    if (why) *why = ReadFailure::None;
    // O_NONBLOCK keeps the open from hanging on a pipe with no writer, and O_NOCTTY keeps a
    // terminal from becoming the controlling one. Both kinds are then turned away by the S_ISREG
    // test.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        return fail(err == ENOENT ? ReadFailure::Missing : ReadFailure::Unreadable,
                    "cannot open " + path + ": " + std::strerror(err));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // name is replaced meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(ReadFailure::Unreadable, "cannot read " + path + ": " + std::strerror(errno));
    if (!S_ISREG(st.st_mode)) return fail(ReadFailure::NotRegularFile, path + " is not a regular file");
    // One byte over the limit is enough to prove a file too large: with a limit of 100, at most
    // 101 are read. The largest size_t is left alone, as adding 1 would wrap to 0.
    const std::size_t cap = maxBytes == static_cast<std::size_t>(-1) ? maxBytes : maxBytes + 1;
    if (st.st_size > 0 && static_cast<std::uintmax_t>(st.st_size) > maxBytes)
        return fail(ReadFailure::TooLarge, path + " is larger than " + std::to_string(maxBytes) + " bytes");
    std::string out;
    // The reported size is only a hint (it may grow meanwhile); never more than the cap is read.
    std::size_t chunk = std::clamp<std::size_t>(static_cast<std::size_t>(std::max<off_t>(st.st_size, 0)) + 1, 4096, 4u << 20);
    // A 10000-byte file gets a first chunk of 10001, so one read takes it all and the next returns
    // 0 to end the loop. Files that report size 0 are still read.
    while (out.size() < cap) {
        const std::size_t at = out.size();
        const std::size_t want = std::min(chunk, cap - at);
        out.resize(at + want);
        const ssize_t n = ::read(fd, out.data() + at, want);
        if (n < 0) {
            if (errno == EINTR) {
                out.resize(at);
                continue;
            }
            return fail(ReadFailure::Unreadable, "cannot read " + path + ": " + std::strerror(errno));
        }
        out.resize(at + static_cast<std::size_t>(n));
        if (n == 0) break;
        chunk = std::min<std::size_t>(chunk * 2, 4u << 20);
    }
    if (out.size() > maxBytes)
        return fail(ReadFailure::TooLarge, path + " is larger than " + std::to_string(maxBytes) + " bytes");
    return out;
}

// The temporary file sits in the target's own folder because a rename cannot cross file systems.
// Until that rename the old file is untouched, and each failure after creation removes the
// temporary one.
Status WriteFileAtomic(const std::string& path, std::string_view data, unsigned mode, int* errorCode) {
    int unused = 0;
    int& code = errorCode ? *errorCode : unused;
    code = 0;
    fs::path target(path);
    fs::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    // For a/save.json, process 42 and random number 7 this gives a/.save.json.tmp-42-7.
    const std::string tmp = (dir / ("." + target.filename().string() + ".tmp-" + std::to_string(getpid()) + "-" +
                                    std::to_string(rng() % 1000000)))
                                .string();
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, static_cast<mode_t>(mode));
    if (fd < 0) {
        code = errno;
        return Status::Fail("cannot create " + tmp + ": " + std::strerror(code));
    }
    ::fchmod(fd, static_cast<mode_t>(mode));  // the umask may only have narrowed it further
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t w = ::write(fd, p, left);
        if (w < 0) {
            if (errno == EINTR) continue;
            // Saved first, since close and unlink may overwrite errno.
            code = errno;
            std::string err = std::strerror(code);
            ::close(fd);
            ::unlink(tmp.c_str());
            return Status::Fail("cannot write " + tmp + ": " + err);
        }
        p += w;
        left -= static_cast<std::size_t>(w);
    }
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        code = errno;
        std::string err = std::strerror(code);
        ::close(fd);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot flush " + tmp + ": " + err);
    }
    if (::close(fd) != 0) {
        code = errno;
        std::string err = std::strerror(code);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot close " + tmp + ": " + err);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        code = errno;
        std::string err = std::strerror(code);
        ::unlink(tmp.c_str());
        return Status::Fail("cannot replace " + path + ": " + err);
    }
    // Make the rename itself durable.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place, so failing to open the folder does not fail the write.
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    if (const auto& hook = FileWrittenHook()) hook(path);
    return Status::Ok();
}

Status CheckFolderWritable(const std::string& folder, int* errorCode) {
    int unused = 0;
    int& code = errorCode ? *errorCode : unused;
    code = 0;
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    const std::string probe = (fs::path(folder.empty() ? "." : folder) /
                               (".write-check-" + std::to_string(getpid()) + "-" + std::to_string(rng() % 1000000)))
                                  .string();
    // O_EXCL makes the open fail rather than touch a file that already has this name.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        code = errno;
        return Status::Fail("cannot create " + probe + ": " + std::strerror(code));
    }
    // Creating a file still works on a full disk; a byte written and flushed does not.
    ssize_t written = -1;
    do {
        written = ::write(fd, "", 1);
    } while (written < 0 && errno == EINTR);
    // The first failure decides the code, and a write that stores nothing without an error counts
    // as a full disk. The probe is removed either way.
    if (written < 0) code = errno;
    else if (written != 1) code = ENOSPC;
    else if (::fsync(fd) != 0) code = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (code != 0) return Status::Fail("cannot write " + probe + ": " + std::strerror(code));
    return Status::Ok();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<std::string> ListFiles(const std::string& folder, std::string_view extension) {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string name = it->path().filename().string();
        // Compares the end of the name: for level.json and .json, the five characters from
        // position 5. The size test comes first because the subtraction would wrap for shorter
        // names.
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
    // Asks for the end state, because create_directories returns false for a folder that already
    // exists.
    return fs::is_directory(path, ec);
}

bool RestrictToOwner(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) return false;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, ec);
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code fe;
        // Setting permissions follows links, so a link is skipped to leave its target outside the
        // folder alone. Subfolders are not entered.
        if (it->is_symlink(fe) || !it->is_regular_file(fe)) continue;
        fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, fe);
    }
    return true;
}

}  // namespace lg
