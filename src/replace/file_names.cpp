#include "file_names.h"

#include "platform/file_entry.h"

namespace replace {

namespace {

// Where the opened file or folder really lies, as the system names it; empty when it cannot tell.
std::string FinalPath(HANDLE handle)
{
    std::string path(MAX_PATH, '\0');
    DWORD length = GetFinalPathNameByHandleA(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    // Too small: the size it needs comes back (a long real path), and is tried once.
    if (length >= path.size()) {
        path.resize(length + 1);
        length = GetFinalPathNameByHandleA(handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    }
    if (length == 0 || length >= path.size()) return std::string();
    path.resize(length);
    return path;
}

} // namespace

bool IsExistsError(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

std::string StoredName(const std::string& path)
{
    WIN32_FIND_DATAA entry;
    const platform::FindHandle found(FindFirstFileA(path.c_str(), &entry));
    return found ? entry.cFileName : std::string();
}

bool LiesUnderItsName(HANDLE file, const std::string& folder, const std::string& storedName)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (storedName.empty() || !GetFileInformationByHandle(file, &info) || info.nNumberOfLinks != 1 ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    const platform::FileHandle folderHandle =
        platform::OpenShared(folder.empty() ? "." : folder, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS);
    std::string folderPath = folderHandle ? FinalPath(folderHandle.Get()) : std::string();
    const std::string filePath = FinalPath(file);
    if (folderPath.empty() || filePath.empty()) return false;
    if (folderPath.back() != '\\') folderPath += '\\';
    return filePath == folderPath + storedName;
}

bool IsFreeName(const std::string& path)
{
    // A folder, made and removed at once: no scanner holds one open, as it would hold a new file.
    if (!CreateDirectoryA(path.c_str(), nullptr)) return !IsExistsError(GetLastError());
    RemoveDirectoryA(path.c_str());
    return true;
}

} // namespace replace
