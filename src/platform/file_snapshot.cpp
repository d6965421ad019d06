#include "file_snapshot.h"

#include "platform/unique_handle.h"

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool ReadAll(HANDLE file, std::string& bytes, DWORD size)
{
    bytes.resize(size);
    DWORD done = 0;
    while (done < size) {
        DWORD read = 0;
        if (!ReadFile(file, bytes.data() + done, size - done, &read, nullptr) || read == 0) return false;
        done += read;
    }
    return true;
}

} // namespace

std::optional<FileSnapshot> FileSnapshot::Take(const std::string& path)
{
    FileSnapshot snapshot;
    const FileHandle file(
        CreateFileA(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) return snapshot;
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    // A register of 4 GiB is no register; reading one whole would only exhaust the memory.
    if (!GetFileInformationByHandle(file.Get(), &info) || info.nFileSizeHigh != 0 ||
        !ReadAll(file.Get(), snapshot.bytes, info.nFileSizeLow))
        return std::nullopt;
    snapshot.exists = true;
    snapshot.lastWrite = info.ftLastWriteTime;
    return snapshot;
}

bool FileSnapshot::StillMatches(const std::string& path) const
{
    const std::optional<FileSnapshot> now = Take(path);
    if (!now || now->exists != exists) return false;
    return CompareFileTime(&now->lastWrite, &lastWrite) == 0 && now->bytes == bytes;
}
