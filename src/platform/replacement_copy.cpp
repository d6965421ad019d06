#include "replacement_copy.h"

#include "platform/file_entry.h"
#include "platform/whole_file.h"

ReplacementCopy::ReplacementCopy(const std::string& path) : target_(path), path_(path + ".instplug.tmp")
{
    DeleteFileA(path_.c_str());
    made_ = FileHandle(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr))
                .Valid();
}

ReplacementCopy::~ReplacementCopy()
{
    if (made_ && !tookPlace_) DeleteFileA(path_.c_str());
}

bool ReplacementCopy::Write(const std::string& bytes) const
{
    const FileHandle file = OpenShared(path_, GENERIC_WRITE);
    DWORD written = 0;
    return file && WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

bool ReplacementCopy::Holds(const std::string& bytes) const
{
    const std::optional<WholeFile> held = WholeFile::Read(path_);
    return held && held->exists && held->bytes == bytes;
}

bool ReplacementCopy::Flush() const
{
    const FileHandle file = OpenShared(path_, GENERIC_WRITE);
    return file && FlushFileBuffers(file.Get());
}

bool ReplacementCopy::CarryOver(bool attributesToo) const
{
    WIN32_FILE_ATTRIBUTE_DATA target{};
    if (!GetFileAttributesExA(target_.c_str(), GetFileExInfoStandard, &target)) return false;
    FILE_BASIC_INFO carried{};
    carried.CreationTime.LowPart = target.ftCreationTime.dwLowDateTime;
    carried.CreationTime.HighPart = static_cast<LONG>(target.ftCreationTime.dwHighDateTime);
    carried.FileAttributes = attributesToo ? target.dwFileAttributes : 0;
    const FileHandle file = OpenShared(path_, GENERIC_WRITE);
    return file && SetFileInformationByHandle(file.Get(), FileBasicInfo, &carried, sizeof carried);
}

bool ReplacementCopy::TakePlace(bool fileExists)
{
    const DWORD replace = fileExists ? MOVEFILE_REPLACE_EXISTING : 0;
    tookPlace_ = MoveFileExA(path_.c_str(), target_.c_str(), replace | MOVEFILE_WRITE_THROUGH) != 0;
    return tookPlace_;
}
