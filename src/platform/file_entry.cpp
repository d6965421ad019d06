#include "file_entry.h"

#include "unique_handle.h"

namespace {

bool HasFolderFlag(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

bool IsListedFile(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    const FindHandle search(FindFirstFileA(path.c_str(), &entry));
    return search && !HasFolderFlag(entry.dwFileAttributes);
}

bool IsExistingFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && HasFolderFlag(attributes);
}
