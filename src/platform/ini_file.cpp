#include "ini_file.h"

#include <windows.h>

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const
{
    char buffer[1024];
    const DWORD length = GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                                  buffer, sizeof buffer, fileName_.c_str());
    return std::string(buffer, length);
}

bool TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str()) != 0;
}

namespace platform {

namespace {

// A list read from the file is at most about as long as the file: a buffer of that size takes it in
// one call, where each call costs a pass over the whole file.
DWORD FirstListSize(const std::string& fileName)
{
    constexpr DWORD kSmallest = 64 * 1024;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExA(fileName.c_str(), GetFileExInfoStandard, &data) || data.nFileSizeHigh != 0 ||
        data.nFileSizeLow > (1u << 30))
        return kSmallest;
    return data.nFileSizeLow + 16 > kSmallest ? data.nFileSizeLow + 16 : kSmallest;
}

// Calls read(buffer, size) with ever larger buffers until what it yields fits, and splits it at
// its '\0's: the system cuts a list that does not fit to two less than the buffer's size.
template <typename Read>
std::vector<std::string> ReadList(DWORD firstSize, Read read)
{
    for (DWORD size = firstSize;; size *= 2) {
        std::vector<char> buffer(size);
        const DWORD length = read(buffer.data(), size);
        if (length + 2 >= size && size < 1u << 30) continue;
        std::vector<std::string> items;
        for (DWORD start = 0; start < length;) {
            const std::string item(buffer.data() + start);
            items.push_back(item);
            start += static_cast<DWORD>(item.size()) + 1;
        }
        return items;
    }
}

} // namespace

} // namespace platform

std::vector<std::string> TIniFile::ReadSections() const
{
    return platform::ReadList(platform::FirstListSize(fileName_), [&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionNamesA(buffer, size, fileName_.c_str());
    });
}

std::vector<std::string> TIniFile::ReadSectionValues(const std::string& section) const
{
    return platform::ReadList(platform::FirstListSize(fileName_), [&](char* buffer, DWORD size) {
        return GetPrivateProfileSectionA(section.c_str(), buffer, size, fileName_.c_str());
    });
}
