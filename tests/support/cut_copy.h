#pragma once

#include "platform/unique_handle.h"
#include "platform/whole_file_update.h"

#include <string>

// A change that, once made in the copy, cuts the copy to its first `keep` bytes, as a disk that
// filled up during the last write does while every write reports success.
class CutCopy : public FileChange {
public:
    CutCopy(FileChange& change, DWORD keep) : change_(change), keep_(keep) {}

    void Make(const std::string& workPath) override
    {
        change_.Make(workPath);
        const FileHandle file(CreateFileA(workPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
        LARGE_INTEGER at{};
        at.QuadPart = keep_;
        cutSize_ = GetFileSize(file.Get(), nullptr);
        SetFilePointerEx(file.Get(), at, nullptr, FILE_BEGIN);
        SetEndOfFile(file.Get());
    }
    void NoteOriginal(const std::string& copy) override { change_.NoteOriginal(copy); }
    bool Complete(const std::string& originalBytes, const std::string& copy) const override
    {
        return change_.Complete(originalBytes, copy);
    }
    // How long the copy was before the cut.
    DWORD SizeBeforeCut() const { return cutSize_; }

private:
    FileChange& change_;
    DWORD keep_;
    DWORD cutSize_ = 0;
};
