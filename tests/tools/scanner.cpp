// Stands in for a real-time virus scanner: opens every file that is made in the given folders, as
// soon as it sees it (folders aside), and holds it for 50 ms, letting others read and write it ("rw") or only read
// it ("r"), until its standard input ends. Files renamed into a folder are not new to it. Prints
// "scanning" once it watches, at the end how many files it held.
// Usage: scanner rw|r <folder> [<folder>...] (folders without a '\' at their end)
#include "platform/unique_handle.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using platform::FileHandle;

namespace {

std::atomic<int> held = 0;

void Watch(const std::string& folder, DWORD sharing)
{
    const FileHandle watched(CreateFileA(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    alignas(DWORD) char changes[64 * 1024];
    DWORD size = 0;
    while (watched && ReadDirectoryChangesW(watched.Get(), changes, sizeof changes, FALSE, FILE_NOTIFY_CHANGE_FILE_NAME,
                                            &size, nullptr, nullptr)) {
        for (DWORD at = 0; size != 0;) {
            const auto* change = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(changes + at);
            if (change->Action == FILE_ACTION_ADDED) {
                const std::wstring name(change->FileName, change->FileNameLength / sizeof(wchar_t));
                const std::wstring path = std::wstring(folder.begin(), folder.end()) + L"\\" + name;
                // Opened at once, held on another thread: a scanner with a backlog would open what
                // stands under the name by then, the file renamed there, say.
                FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr));
                BY_HANDLE_FILE_INFORMATION info{};
                if (file && GetFileInformationByHandle(file.Get(), &info) && !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                    ++held;
                    std::thread([handle = file.Release()] {
                        Sleep(50);
                        CloseHandle(handle);
                    }).detach();
                }
            }
            if (change->NextEntryOffset == 0) break;
            at += change->NextEntryOffset;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) return 2;
    const DWORD sharing = std::strcmp(argv[1], "rw") == 0 ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
    for (int i = 2; i < argc; ++i) std::thread(Watch, std::string(argv[i]), sharing).detach();
    Sleep(100); // each watch is set up
    std::puts("scanning");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    std::printf("%d\n", held.load());
    std::fflush(stdout);
    return 0;
}
