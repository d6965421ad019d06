#pragma once

#include "unique_handle.h"

#include <cstdint>
#include <string>

// A file opened for reading, granting no sharing to other openers: the only way this program
// opens a file itself. The file is closed when the stream is destroyed.
class TFileStream {
public:
    // Raises EFOpenError "Cannot open file <path>", with the system's error code, when the system
    // refuses the open.
    explicit TFileStream(const std::string& fileName);

    // The file's length in bytes; the read position is left where it was.
    std::int64_t Size() const;

    // Reads up to count bytes at the current position; yields the number read, 0 on failure.
    unsigned long Read(void* buffer, unsigned long count);

private:
    std::int64_t MoveFilePointer(std::int64_t distance, DWORD method) const;

    platform::FileHandle file_;
};
