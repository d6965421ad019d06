#include "whole_file.h"

#include "platform/file_entry.h"

std::optional<WholeFile> WholeFile::Read(const std::string& path)
{
    WholeFile read;
    const FileHandle file = OpenShared(path, GENERIC_READ);
    if (!file) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) return read;
        return std::nullopt;
    }
    BY_HANDLE_FILE_INFORMATION info;
    // 4 GiB and more is no file this program changes; reading it would only exhaust the memory.
    if (!GetFileInformationByHandle(file.Get(), &info) || info.nFileSizeHigh != 0) return std::nullopt;
    read.bytes.resize(info.nFileSizeLow);
    for (DWORD done = 0; done < info.nFileSizeLow;) {
        DWORD count = 0;
        if (!ReadFile(file.Get(), read.bytes.data() + done, info.nFileSizeLow - done, &count, nullptr) || count == 0)
            return std::nullopt;
        done += count;
    }
    read.exists = true;
    read.lastWrite = info.ftLastWriteTime;
    return read;
}

bool WholeFile::Unchanged(const std::string& path) const
{
    const std::optional<WholeFile> now = Read(path);
    return now && now->exists == exists && CompareFileTime(&now->lastWrite, &lastWrite) == 0 && now->bytes == bytes;
}
