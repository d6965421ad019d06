#include "file_stream.h"

#include "errors.h"

TFileStream::TFileStream(const std::string& fileName)
    : file_(CreateFileA(fileName.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr))
{
    // Carried in the error: read after the throw, GetLastError() is 0 here (the unwinder makes system calls).
    const DWORD error = GetLastError();
    if (!file_) throw EFOpenError("Cannot open file " + fileName, error);
}

std::int64_t TFileStream::Size() const
{
    const std::int64_t position = MoveFilePointer(0, FILE_CURRENT);
    const std::int64_t size = MoveFilePointer(0, FILE_END);
    MoveFilePointer(position, FILE_BEGIN);
    return size;
}

unsigned long TFileStream::Read(void* buffer, unsigned long count)
{
    DWORD bytesRead = 0;
    if (!ReadFile(file_.Get(), buffer, count, &bytesRead, nullptr)) return 0;
    return bytesRead;
}

std::int64_t TFileStream::MoveFilePointer(std::int64_t distance, DWORD method) const
{
    LONG high = static_cast<LONG>(distance >> 32);
    SetLastError(NO_ERROR);
    const DWORD low = SetFilePointer(file_.Get(), static_cast<LONG>(distance & 0xFFFFFFFF), &high, method);
    if (low == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) throw EInOutError(GetLastError());
    return (static_cast<std::int64_t>(high) << 32) | low;
}
