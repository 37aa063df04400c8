// A folder of its own for each fuzzing process, in memory where the system has it (the
// targets write their input to a file for every run), removed when the process ends.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FuzzFolder {
    std::filesystem::path path;  // the folder; empty when it could not be made
    FuzzFolder() {
        std::filesystem::path base = std::filesystem::exists("/dev/shm")
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        std::string pattern = (base / "satz-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
    }
    ~FuzzFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;
};

inline const std::filesystem::path& fuzz_folder() {
    static const FuzzFolder folder;
    return folder.path;
}

// The run's input as the file `name` in the folder, for a target that reads a file.
inline std::filesystem::path input_file(const char* name, const std::uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz_folder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}
