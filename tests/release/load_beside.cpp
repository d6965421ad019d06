// The control for the planted-DLL test: a program without any defence that loads, by name alone
// as a careless program would, every DLL that lies beside it. When the planted copies are loaded,
// Wine is shown to take DLLs from a program's folder the way Windows does.
// Exits with the number of DLLs that would not load.
#include "platform/module_path.h"
#include "platform/unique_handle.h"

#include <windows.h>

#include <string>

int main()
{
    const std::string self = platform::ModuleFileName();
    const std::string pattern = self.substr(0, self.find_last_of('\\') + 1) + "*.dll";
    WIN32_FIND_DATAA entry;
    const platform::FindHandle search(FindFirstFileA(pattern.c_str(), &entry));
    int missing = 0;
    for (bool more = search.Valid(); more; more = FindNextFileA(search.Get(), &entry)) {
        const platform::LibraryHandle library(LoadLibraryA(entry.cFileName));
        if (!library) ++missing;
    }
    return missing;
}
