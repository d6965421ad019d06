#include "file_entry.h"

#include "unique_handle.h"

namespace platform {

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

FileHandle OpenShared(const std::string& path, DWORD access, DWORD flags)
{
    return FileHandle(CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, flags, nullptr));
}

namespace {

// Opened for its attributes only, it takes part in no sharing check.
FileHandle OpenForItsIdentity(const std::string& path)
{
    return OpenShared(path, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
}

} // namespace

bool SameFile(const std::string& path, const std::string& otherPath)
{
    const FileHandle other = OpenForItsIdentity(otherPath);
    return other && LeadsTo(path, other.Get());
}

bool LeadsTo(const std::string& path, HANDLE file)
{
    const FileHandle named = OpenForItsIdentity(path);
    BY_HANDLE_FILE_INFORMATION a;
    BY_HANDLE_FILE_INFORMATION b;
    return named && GetFileInformationByHandle(named.Get(), &a) && GetFileInformationByHandle(file, &b) &&
           a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
           a.nFileIndexLow == b.nFileIndexLow;
}

std::optional<ULONGLONG> FileSize(const std::string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA file{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &file)) return std::nullopt;
    return (ULONGLONG{file.nFileSizeHigh} << 32) | file.nFileSizeLow;
}

ULONGLONG FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER caller{};
    ULARGE_INTEGER volume{};
    if (!GetDiskFreeSpaceExA(folder.empty() ? nullptr : folder.c_str(), &caller, nullptr, &volume)) return 0;
    return caller.QuadPart > volume.QuadPart ? caller.QuadPart : volume.QuadPart;
}

} // namespace platform
