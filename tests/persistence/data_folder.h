#pragma once
// A fresh data folder per test, so tests run in parallel and leave nothing behind.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/files.h"
#include "engine/platform/application.h"
#include "engine/platform/preferences.h"

namespace lg::test {

class DataFolder {
public:
    DataFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumigrid-test-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        path_ = tmpl;
        Application::SetPersistentDataPath(path_);
        Preferences::Reload();
    }
    ~DataFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
        Preferences::Reload();
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    std::string Read(const std::string& name) const {
        auto r = ReadTextFile(File(name));
        return r.ok() ? *r : std::string("<missing>");
    }
    void Write(const std::string& name, const std::string& text) const {
        if (!WriteFileAtomic(File(name), text).ok()) std::abort();
    }
    /// Names of the folder's files that start with prefix.
    std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path_)) {
            std::string n = e.path().filename().string();
            if (n.rfind(prefix, 0) == 0) out.push_back(n);
        }
        return out;
    }

private:
    std::string path_;
};

/// Runs fn in a child process and returns its exit status (fn's result), -1 on a crash.
inline int RunInChild(const std::function<int()>& fn) {
    pid_t pid = fork();
    if (pid == 0) _exit(fn());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lg::test
