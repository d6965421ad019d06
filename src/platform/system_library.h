#pragma once

#include "unique_handle.h"

#include <windows.h>

#include <string>
#include <utility>

namespace platform {

// The address of a DLL's function as its real type; nullptr when the DLL lacks it.
template <typename Signature>
Signature* FunctionOf(HMODULE module, const char* name) noexcept
{
    // The detour through void(*)() is the sanctioned way from FARPROC to another function type.
    return reinterpret_cast<Signature*>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// A system DLL that the program loads itself once the process defences are up, instead of
// naming it in the import table: a DLL named there is loaded before the program's first line,
// and whatever it needs in turn is looked for beside the program first.
class SystemLibrary {
public:
    SystemLibrary() = default;

    // Loads the DLL from System32 by its full path.
    static SystemLibrary FromSystem32(const std::string& fileName);
    // Loads the DLL by name alone, for one that the manifest names as a side-by-side dependency:
    // the system's store then decides which version comes, and nothing beside the program.
    static SystemLibrary SideBySide(const std::string& fileName);

    explicit operator bool() const noexcept { return module_.Valid(); }

    // Throws an Exception naming the DLL and the function when the function is missing.
    template <typename Signature>
    Signature* Function(const char* name) const
    {
        Signature* function = FunctionOf<Signature>(module_.Get(), name);
        if (!function) ThrowMissing(name);
        return function;
    }

private:
    SystemLibrary(HMODULE module, std::string fileName) : module_(module), fileName_(std::move(fileName)) {}
    static SystemLibrary Load(const std::string& path, const std::string& fileName);
    [[noreturn]] void ThrowMissing(const char* name) const;

    LibraryHandle module_;
    std::string fileName_;
};

} // namespace platform
