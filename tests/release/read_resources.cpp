// Prints a resource of an exe as Windows itself reads it, for the release checks:
//   read_resources <exe> manifest          the manifest that decides elevation and Common Controls
//   read_resources <exe> version <name>    a string of the version resource, e.g. FileDescription
// Exits with 2 when the resource or the value is missing.
#include "platform/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool WriteOut(const void* bytes, DWORD size)
{
    DWORD written = 0;
    return WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes, size, &written, nullptr) && written == size;
}

// The manifest the loader uses for an exe: type RT_MANIFEST, identifier 1.
int PrintManifest(const char* exe)
{
    // As data only: none of the exe's code runs and none of its imports are loaded.
    const LibraryHandle module(LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return 2;
    const HRSRC found = FindResourceA(module.Get(), MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    const HGLOBAL loaded = found ? LoadResource(module.Get(), found) : nullptr;
    if (!loaded) return 2;
    return WriteOut(LockResource(loaded), SizeofResource(module.Get(), found)) ? 0 : 1;
}

// Reads the value under the first language and code page the resource lists, as Explorer does.
int PrintVersionValue(const char* exe, const std::string& name)
{
    DWORD ignored = 0;
    std::vector<char> block(GetFileVersionInfoSizeA(exe, &ignored));
    if (block.empty() || !GetFileVersionInfoA(exe, 0, static_cast<DWORD>(block.size()), block.data())) return 2;

    WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) ||
        length < 2 * sizeof(WORD))
        return 2;
    char path[128];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", translation[0], translation[1], name.c_str());
    char* value = nullptr;
    if (!VerQueryValueA(block.data(), path, reinterpret_cast<void**>(&value), &length) || length == 0) return 2;
    // The length counts the closing zero.
    return WriteOut(value, length - 1) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string what = argc > 2 ? argv[2] : "";
    if (argc == 3 && what == "manifest") return PrintManifest(argv[1]);
    if (argc == 4 && what == "version") return PrintVersionValue(argv[1], argv[3]);
    std::fputs("usage: read_resources <exe> manifest | read_resources <exe> version <name>\n", stderr);
    return 1;
}
