// Stands in for a temp-file cleaner or a sync tool: removes every file that appears in a folder,
// as fast as it can, until its standard input ends, leaving alone what was there when it started
// and the folders. Then prints how many files it removed.
// Usage: cleaner <folder> (without a '\' at its end, which would escape the closing quote)
#include "platform/unique_handle.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

bool InputEnded()
{
    DWORD waiting = 0;
    return !PeekNamedPipe(GetStdHandle(STD_INPUT_HANDLE), nullptr, 0, nullptr, &waiting, nullptr);
}

std::set<std::string> Files(const std::string& folder)
{
    std::set<std::string> files;
    WIN32_FIND_DATAA entry;
    const platform::FindHandle search(FindFirstFileA((folder + "*").c_str(), &entry));
    if (!search) return files;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) files.insert(entry.cFileName);
    } while (FindNextFileA(search.Get(), &entry));
    return files;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    const std::string folder = std::string(argv[1]) + "\\";
    const std::set<std::string> kept = Files(folder);
    std::puts("cleaning");
    std::fflush(stdout);
    int removed = 0;
    while (!InputEnded()) {
        for (const std::string& file : Files(folder)) {
            if (!kept.count(file) && DeleteFileA((folder + file).c_str())) ++removed;
        }
    }
    std::printf("%d\n", removed);
    return 0;
}
