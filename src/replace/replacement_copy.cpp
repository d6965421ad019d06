#include "replacement_copy.h"

#include "platform/file_entry.h"
#include "replace/file_names.h"

using platform::FileHandle;

namespace replace {

namespace {

constexpr int kOwnNames = 4;

std::string OwnName(const std::string& path, int number)
{
    return path + ".instplug" + (number == 1 ? std::string() : std::to_string(number)) + ".tmp";
}

// Sharing read and write, as the profile functions do when they open it by name; its write access
// keeps out whoever lets nobody write. No DELETE access: Wine refuses the profile writes (error 32)
// while any handle holds it.
FileHandle MakeNew(const std::string& path)
{
    return FileHandle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
}

bool DeleteThrough(HANDLE file)
{
    FILE_BASIC_INFO writable{};
    writable.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    FILE_DISPOSITION_INFO gone{TRUE};
    return SetFileInformationByHandle(file, FileBasicInfo, &writable, sizeof writable) &&
           SetFileInformationByHandle(file, FileDispositionInfo, &gone, sizeof gone);
}

FileHandle OpenToDelete(const std::string& path)
{
    return platform::OpenShared(path, DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                                FILE_FLAG_OPEN_REPARSE_POINT);
}

// A killed run's copy: a plain file under the program's own name, and nothing that leads elsewhere.
bool RemoveLeftOver(const std::string& path)
{
    const FileHandle left = OpenToDelete(path);
    const std::size_t split = path.find_last_of('\\') + 1;
    return left && LiesUnderItsName(left.Get(), path.substr(0, split), StoredName(path)) && DeleteThrough(left.Get());
}

} // namespace

ReplacementCopy::ReplacementCopy(const std::string& path)
{
    for (int number = 1; number <= kOwnNames && !file_; ++number) {
        path_ = OwnName(path, number);
        file_ = MakeNew(path_);
        error_ = file_ ? 0 : GetLastError();
        if (!file_ && !IsExistsError(error_)) break;
        if (!file_ && RemoveLeftOver(path_)) file_ = MakeNew(path_);
    }
}

ReplacementCopy::~ReplacementCopy()
{
    if (!file_ || placed_) return;
    // Only the copy this object made: the name may lead to another file by now.
    const FileHandle named = OpenToDelete(path_);
    if (named && platform::LeadsTo(path_, file_.Get())) DeleteThrough(named.Get());
}

bool ReplacementCopy::Append(const char* bytes, DWORD size)
{
    DWORD written = 0;
    return WriteFile(file_.Get(), bytes, size, &written, nullptr) && written == size;
}

bool ReplacementCopy::Holds(const std::string& bytes) const
{
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file_.Get(), &size) || static_cast<ULONGLONG>(size.QuadPart) != bytes.size()) return false;
    std::string held(bytes.size(), '\0');
    OVERLAPPED fromStart{};
    DWORD read = 0;
    return ReadFile(file_.Get(), held.data(), static_cast<DWORD>(held.size()), &read, &fromStart) && read == held.size() &&
           held == bytes;
}

bool ReplacementCopy::SetAttributes(DWORD attributes)
{
    constexpr DWORD kSettable = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    FILE_BASIC_INFO basic{};
    basic.FileAttributes = (attributes & kSettable) ? (attributes & kSettable) : FILE_ATTRIBUTE_NORMAL;
    return SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic);
}

bool ReplacementCopy::SetWriteTime(const FILETIME& time)
{
    FILE_BASIC_INFO basic{}; // the times left 0 stay as they are
    basic.LastWriteTime.LowPart = time.dwLowDateTime;
    basic.LastWriteTime.HighPart = static_cast<LONG>(time.dwHighDateTime);
    return SetFileInformationByHandle(file_.Get(), FileBasicInfo, &basic, sizeof basic);
}

bool ReplacementCopy::StillThere() const
{
    return platform::LeadsTo(path_, file_.Get());
}

bool ReplacementCopy::Flush()
{
    return FlushFileBuffers(file_.Get());
}

ReplacementCopy::Placed ReplacementCopy::TakePlace(const std::string& target, bool replacing)
{
    // Not ReplaceFileA: it moves the target away before the copy comes in, and a kill between
    // leaves no file under the name (measured under Wine). The copy was flushed already;
    // WRITE_THROUGH matters only where the system moves by copying.
    const DWORD replace = replacing ? MOVEFILE_REPLACE_EXISTING : 0;
    placed_ = MoveFileExA(path_.c_str(), target.c_str(), replace | MOVEFILE_WRITE_THROUGH) != 0;
    if (placed_) return Placed::Done;
    error_ = GetLastError();
    // The rename opens both files for deletion: the one that refuses that alone is the one held,
    // asked at once, as a scanner lets go any moment.
    const FileHandle copy = platform::OpenShared(path_, DELETE);
    if (!copy && GetLastError() == ERROR_SHARING_VIOLATION) return Placed::CopyHeld;
    if (!StillThere()) return Placed::CopyGone;
    // Refused for sharing, the copy was held and has just been let go; where there was no file,
    // what stands there now is new (another program's save, say). Otherwise the target is kept
    // open (access denied).
    return !replacing || error_ == ERROR_SHARING_VIOLATION ? Placed::CopyHeld : Placed::TargetHeld;
}

} // namespace replace
