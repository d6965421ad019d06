// Prints a resource of an exe as Windows itself reads it, for the release checks:
//   read_resources <exe> manifest          the manifest that decides elevation and Common Controls
//   read_resources <exe> version <name>    a string of the version resource, e.g. FileDescription
//   read_resources <exe> icon <name>       the images of an icon: "<width>x<height> <colours> <bits>" each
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

// The bytes of a resource, or nothing when the exe has none of that type and name.
std::string ResourceBytes(const char* exe, const char* name, const char* type)
{
    // As data only: none of the exe's code runs and none of its imports are loaded.
    const platform::LibraryHandle module(LoadLibraryExA(exe, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!module) return {};
    const HRSRC found = FindResourceA(module.Get(), name, type);
    const HGLOBAL loaded = found ? LoadResource(module.Get(), found) : nullptr;
    if (!loaded) return {};
    return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module.Get(), found));
}

// The manifest the loader uses for an exe: type RT_MANIFEST, identifier 1.
int PrintManifest(const char* exe)
{
    const std::string manifest = ResourceBytes(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));
    if (manifest.empty()) return 2;
    return WriteOut(manifest.data(), static_cast<DWORD>(manifest.size())) ? 0 : 1;
}

// The images an icon group lists (RT_GROUP_ICON: a 6-byte header, then 14 bytes per image), one a
// line. A width, height or colour count of 0 stands for 256.
int PrintIcon(const char* exe, const char* name)
{
    const std::string group = ResourceBytes(exe, name, MAKEINTRESOURCEA(14));
    if (group.size() < 6) return 2;
    const auto byte = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(group[at])); };
    const unsigned count = byte(4) | byte(5) << 8;
    if (group.size() < 6 + 14 * std::size_t{count}) return 2;
    std::string lines;
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t entry = 6 + 14 * std::size_t{i};
        char line[64];
        std::snprintf(line, sizeof line, "%ux%u %u %u\n", byte(entry), byte(entry + 1), byte(entry + 2),
                      byte(entry + 6) | byte(entry + 7) << 8);
        lines += line;
    }
    return WriteOut(lines.data(), static_cast<DWORD>(lines.size())) ? 0 : 1;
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
    if (argc == 4 && what == "icon") return PrintIcon(argv[1], argv[3]);
    std::fputs("usage: read_resources <exe> manifest | version <name> | icon <name>\n", stderr);
    return 1;
}
