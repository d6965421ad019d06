#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A file's bytes, size and last-write time, read at one moment through one handle; or the fact that
// it was missing then.
struct FileSnapshot {
    bool exists = false;
    std::string bytes;
    FILETIME lastWrite{};

    // Reads the file whole; nothing when it exists but cannot be read.
    static std::optional<FileSnapshot> Take(const std::string& path);

    // Whether the file is still as it was taken: missing still, or of the same time and bytes.
    bool StillMatches(const std::string& path) const;
};
