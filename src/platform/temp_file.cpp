#include "temp_file.h"

#include "platform/unique_handle.h"

#include <cctype>

TempFile::TempFile(const std::string& folder, const std::string& prefix)
{
    char path[MAX_PATH];
    if (GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, path) != 0) path_ = path;
}

TempFile::~TempFile()
{
    Remove();
}

void TempFile::Remove() noexcept
{
    if (path_.empty()) return;
    SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(path_.c_str());
    path_.clear();
}

namespace {

// Exactly the names GetTempFileNameA gives: the prefix, one to four hex digits (Wine writes the
// number without leading zeros, Windows with four), ".tmp".
bool IsTempName(const std::string& name, const std::string& prefix)
{
    const std::size_t digitsEnd = name.rfind('.');
    if (digitsEnd == std::string::npos || digitsEnd <= prefix.size() || digitsEnd > prefix.size() + 4) return false;
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < digitsEnd; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    const std::string extension = name.substr(digitsEnd);
    return extension == ".tmp" || extension == ".TMP";
}

} // namespace

void TempFile::RemoveLeftOvers(const std::string& folder, const std::string& prefix)
{
    WIN32_FIND_DATAA entry;
    const FindHandle search(FindFirstFileA((folder + prefix + "*.tmp").c_str(), &entry));
    if (!search) return;
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY || !IsTempName(entry.cFileName, prefix)) continue;
        const std::string path = folder + entry.cFileName;
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
    } while (FindNextFileA(search.Get(), &entry));
}
