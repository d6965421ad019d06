// Holds a file open, as a running program holds its own files, until its standard input ends.
// Prints "held" once the file is held, or the system's error code; at the end, when it may read,
// what it reads through its handle then: the file the holder sees, which may no longer be the one
// its name leads to.
// Usage: hold_file <path> [read|readwrite|attributes] [none|rw|rwd]
// (default: read access, no sharing; rw shares reading and writing, rwd deleting too)
#include "platform/unique_handle.h"

#include <cstdio>
#include <cstring>

using platform::FileHandle;

namespace {

DWORD Access(const char* name)
{
    if (std::strcmp(name, "readwrite") == 0) return GENERIC_READ | GENERIC_WRITE;
    if (std::strcmp(name, "attributes") == 0) return FILE_READ_ATTRIBUTES;
    return GENERIC_READ;
}

DWORD Sharing(const char* name)
{
    if (std::strcmp(name, "rw") == 0) return FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (std::strcmp(name, "rwd") == 0) return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) return 2;
    const DWORD access = argc == 4 ? Access(argv[2]) : GENERIC_READ;
    const DWORD sharing = argc == 4 ? Sharing(argv[3]) : 0;
    const FileHandle file(CreateFileA(argv[1], access, sharing, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    if (!(access & GENERIC_READ)) return 0;
    char bytes[4096];
    DWORD read = 0;
    SetFilePointer(file.Get(), 0, nullptr, FILE_BEGIN);
    while (ReadFile(file.Get(), bytes, sizeof bytes, &read, nullptr) && read > 0) std::fwrite(bytes, 1, read, stdout);
    return 0;
}
