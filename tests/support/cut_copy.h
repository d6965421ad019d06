#pragma once

#include "platform/unique_handle.h"
#include "platform/whole_file_replace.h"

#include <functional>
#include <string>

// New content that, once written into the copy, has something done to the copy before its check:
// cut short, as a disk that filled up during the last write leaves it while every write reports
// success, or removed, as a cleaner removes it.
class CopyTamperedWith : public NewContent {
public:
    CopyTamperedWith(NewContent& content, std::function<void(const std::string& copyPath)> tamper)
        : content_(content), tamper_(std::move(tamper))
    {
    }

    bool ChangesTheFile() const override { return content_.ChangesTheFile(); }
    bool WriteInto(const std::string& copyPath) override
    {
        const bool written = content_.WriteInto(copyPath);
        tamper_(copyPath);
        return written;
    }
    bool IsWhole(const std::string& copyPath) const override { return content_.IsWhole(copyPath); }
    bool WriteInPlace(const std::string& path) override { return content_.WriteInPlace(path); }

private:
    NewContent& content_;
    std::function<void(const std::string&)> tamper_;
};

// Cuts the file to its first `keep` bytes; yields its size before.
inline DWORD CutShort(const std::string& path, DWORD keep)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    const DWORD size = GetFileSize(file.Get(), nullptr);
    LARGE_INTEGER at{};
    at.QuadPart = keep;
    SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN);
    SetEndOfFile(file.Get());
    return size;
}
