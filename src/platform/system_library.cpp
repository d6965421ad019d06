#include "system_library.h"

#include "errors.h"

namespace platform {

SystemLibrary SystemLibrary::FromSystem32(const std::string& fileName)
{
    char folder[MAX_PATH];
    const UINT length = GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) throw EInOutError(GetLastError());
    return Load(std::string(folder, length) + '\\' + fileName, fileName);
}

SystemLibrary SystemLibrary::SideBySide(const std::string& fileName)
{
    return Load(fileName, fileName);
}

SystemLibrary SystemLibrary::Load(const std::string& path, const std::string& fileName)
{
    const HMODULE module = LoadLibraryA(path.c_str());
    if (!module) throw Exception("Cannot load " + fileName + ": " + EInOutError::TextFor(GetLastError()));
    return SystemLibrary(module, fileName);
}

void SystemLibrary::ThrowMissing(const char* name) const
{
    throw Exception("Cannot find " + std::string(name) + " in " + fileName_);
}

} // namespace platform
