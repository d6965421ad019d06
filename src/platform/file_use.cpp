#include "file_use.h"

#include "platform/file_entry.h"

namespace {

// Where the opened file or folder really lies, as the system names it; empty when it cannot tell.
std::string FinalPath(const FileHandle& handle)
{
    if (!handle) return std::string();
    const auto finalPath = [&](std::string& path) {
        return GetFinalPathNameByHandleA(handle.Get(), path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
    };
    std::string path(MAX_PATH, '\0');
    DWORD length = finalPath(path);
    // Too small: the size it needs comes back (a long real path), and is tried once.
    if (length >= path.size()) {
        path.resize(length + 1);
        length = finalPath(path);
    }
    if (length == 0 || length >= path.size()) return std::string();
    path.resize(length);
    return path;
}

bool IsLinked(const std::string& folder, const std::string& name, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    const FileHandle file = OpenShared(folder + name, FILE_READ_ATTRIBUTES);
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.Get(), &info) || info.nNumberOfLinks > 1) return true;
    // Wine shows a Unix symbolic link as a plain file of one link: only where the file really lies
    // tells, byte for byte (a link may lead to a name that differs in letter case only). Where that
    // cannot be told, the file counts as linked.
    std::string folderPath = FinalPath(
        OpenShared(folder.empty() ? "." : folder, FILE_READ_ATTRIBUTES, FILE_FLAG_BACKUP_SEMANTICS));
    const std::string filePath = FinalPath(file);
    if (folderPath.empty() || filePath.empty()) return true;
    if (folderPath.back() != '\\') folderPath += '\\';
    return filePath != folderPath + name;
}

} // namespace

FileUse UseOf(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return GetLastError() == ERROR_FILE_NOT_FOUND ? FileUse::Missing : FileUse::Unclear;
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return FileUse::Refused;
    if (IsLinked(folder, name, attributes)) return FileUse::Linked;
    // Sharing everything, the open keeps no other program out: the host's own profile calls open
    // the register at any moment, and must never fail because of this one.
    const FileHandle writable = OpenShared(path, GENERIC_WRITE);
    if (writable) return FileUse::Writable;
    return GetLastError() == ERROR_SHARING_VIOLATION ? FileUse::Exclusive : FileUse::Unclear;
}
