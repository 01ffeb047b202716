#pragma once
// What both fuzz targets share: a scratch directory for the game's files and a way to fail.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "support/test_support.hpp" // readBytes, writeBytes

namespace fuzz_support {

// A directory of this process's own, in memory where the machine has /dev/shm, removed at exit.
inline const std::filesystem::path& scratchDirectory() {
    static const std::filesystem::path dir = [] {
        // The fuzz script gives a directory of its own, which it removes however the run ends.
        const char* given = std::getenv("TAMBOREL_FUZZ_SCRATCH");
        const char* base = given                                       ? given
                           : std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                       : "/tmp";
        std::string pattern = std::string(base) + "/tamborel-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDirectory(), ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

// A broken promise: said on stderr, then a crash for libFuzzer to keep the input.
[[noreturn]] inline void fault(std::string_view what) {
    std::fprintf(stderr, "FAULT: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void expect(bool holds, std::string_view what) {
    if (!holds)
        fault(what);
}

// Nothing in the directory but the named file: no temporary file left behind.
inline void expectOnly(const std::filesystem::path& dir, const std::string& name) {
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        expect(entry.path().filename() == name,
               "a stray file is left: " + entry.path().filename().string());
}

} // namespace fuzz_support
