// Holds a file open with no sharing, as a running program holds its own files, until its
// standard input ends. Prints "held" once the file is held, or the system's error code.
// Usage: hold_file <path>
#include "platform/unique_handle.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const FileHandle file(CreateFileA(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        std::printf("error %lu\n", GetLastError());
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
