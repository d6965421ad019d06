#pragma once

#include <windows.h>

#include <optional>
#include <string>

// A file's bytes and last-write time, read through one handle at one moment; or the fact that no
// file of that name was there.
struct WholeFile {
    bool exists = false;
    std::string bytes;
    FILETIME lastWrite{};

    // Nothing when the file is there but cannot be read whole.
    static std::optional<WholeFile> Read(const std::string& path);

    // Whether the file is still as it was read: missing still, or of the same time and bytes.
    bool Unchanged(const std::string& path) const;
};
