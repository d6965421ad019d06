#include "process_defences.h"

#include <windows.h>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Looked up rather than imported, so that a Windows 7 without the function still starts the program.
bool LimitDllSearchToSystem32() noexcept
{
    const FARPROC found = GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    if (!found) return false;
    // The detour through void(*)() is the sanctioned way from FARPROC to the real signature.
    const auto setDefault = reinterpret_cast<SetDefaultDllDirectoriesFunction>(reinterpret_cast<void (*)()>(found));
    return setDefault(LOAD_LIBRARY_SEARCH_SYSTEM32) != FALSE;
}

} // namespace

bool ApplyProcessDefences() noexcept
{
    const bool limited = LimitDllSearchToSystem32();
    // Keeps the current folder behind the system folders for SearchPath, for good.
    SetSearchPathMode(BASE_SEARCH_PATH_ENABLE_SAFE_SEARCHMODE | BASE_SEARCH_PATH_PERMANENT);
    HeapSetInformation(nullptr, HeapEnableTerminationOnCorruption, nullptr, 0);
    return limited;
}
