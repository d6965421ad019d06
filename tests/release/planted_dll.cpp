// A DLL that stands in for one an attacker put beside the setup program. Loading it is all it
// does: it appends its own path and a line end to the file named by PLANTED_DLL_MARKER.
// It exports nothing, so a program that really uses it fails soon after; the marker is written first.
#include "platform/unique_handle.h"

#include <windows.h>

using platform::FileHandle;

namespace {

void AppendLine(HANDLE file, const char* text, DWORD length)
{
    DWORD written = 0;
    WriteFile(file, text, length, &written, nullptr);
    WriteFile(file, "\r\n", 2, &written, nullptr);
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    char marker[MAX_PATH];
    const DWORD markerLength = GetEnvironmentVariableA("PLANTED_DLL_MARKER", marker, MAX_PATH);
    char path[MAX_PATH];
    const DWORD pathLength = GetModuleFileNameA(self, path, MAX_PATH);
    if (markerLength == 0 || markerLength >= MAX_PATH || pathLength == 0) return TRUE;
    const FileHandle file(CreateFileA(marker, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) AppendLine(file.Get(), path, pathLength);
    return TRUE;
}
