#include "process_defences.h"

#include "system_library.h"

#include <windows.h>

namespace platform {

namespace {

// Looked up rather than imported, so that a Windows 7 without the function still starts the program.
bool LimitDllSearchToSystem32() noexcept
{
    const auto setDefaultDllDirectories =
        FunctionOf<BOOL WINAPI(DWORD)>(GetModuleHandleA("kernel32.dll"), "SetDefaultDllDirectories");
    return setDefaultDllDirectories && setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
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

} // namespace platform
