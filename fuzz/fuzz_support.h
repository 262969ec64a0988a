#pragma once
// Shared by the libFuzzer targets: a clock that fails an input taking longer than the limit
// (100 ms of CPU time unless LUMIGRID_FUZZ_INPUT_MS says otherwise), a failure that libFuzzer
// reports as a crash with the reason printed, and a scratch data folder of the process's own.
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/log.h"

namespace lg::fuzz {

[[noreturn]] inline void Fail(std::string_view why) {
    std::fprintf(stderr, "fuzz failure: %.*s\n", static_cast<int>(why.size()), why.data());
    std::abort();
}

// CPU time, not wall time: on a loaded machine a fast input can wait far longer than 100 ms for a
// core, and that says nothing about the reader. A reader that blocks instead of computing is
// caught by libFuzzer's own -timeout.
class InputClock {
public:
    InputClock() : start_(CpuMs()) {}
    ~InputClock() {
        const long long ms = CpuMs() - start_;
        if (ms > Limit()) {
            std::fprintf(stderr, "fuzz failure: the input took %lld ms, more than %lld\n", static_cast<long long>(ms),
                         static_cast<long long>(Limit()));
            std::abort();
        }
    }

private:
    static long long CpuMs() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    }
    static long long Limit() {
        static const long long limit = [] {
            const char* v = std::getenv("LUMIGRID_FUZZ_INPUT_MS");
            return v && *v ? std::atoll(v) : 100LL;
        }();
        return limit;
    }
    long long start_;
};

/// A fresh folder under the temporary folder, removed at exit; logging to stderr is off.
inline const std::string& ScratchFolder() {
    static const std::string dir = [] {
        Log::SetStderrEnabled(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "lumigrid-fuzz-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) Fail("cannot make a scratch folder");
        static std::string keep = tmpl;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(keep, ec);
        });
        return tmpl;
    }();
    return dir;
}

/// Empties the scratch folder (files kept aside by a reader pile up otherwise).
inline void ClearScratch() {
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(ScratchFolder(), ec)) std::filesystem::remove_all(e.path(), ec);
}

/// Writes bytes to a file plainly (no flush to disk: speed matters more here).
inline void WritePlain(const std::string& path, std::string_view bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) Fail("cannot write " + path);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

}  // namespace lg::fuzz
