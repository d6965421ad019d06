#include "whole_file_update.h"

#include "platform/errors.h"
#include "platform/file_security.h"
#include "platform/unique_handle.h"

namespace {

// Three letters, so that the copy's name ("~wu" + up to four hex digits + ".tmp") is at most as
// long as "plugins.ini": where the file's own path fits the A functions, the copy's does too. No
// program reads a .tmp file as its settings.
constexpr char kCopyPrefix[] = "~wu";
// Another setup may hold the turn while it reads and rewrites a large file.
constexpr DWORD kTurnTimeoutMs = 30000;
// Another program that holds the file briefly (a reader, a virus scanner) is waited for.
constexpr int kAttempts = 6;
constexpr DWORD kAttemptPauseMs = 100;

// Calls attempt until it succeeds, or fails for another reason than a holder, or time is up. A
// rename over a held file fails with "access denied", an open of it with a sharing violation.
template <typename Attempt>
bool RetriedWhileHeld(Attempt attempt, bool accessDeniedMeansHeld)
{
    for (int i = 1;; ++i) {
        if (attempt()) return true;
        const DWORD error = GetLastError();
        const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                          (accessDeniedMeansHeld && error == ERROR_ACCESS_DENIED);
        if (!held || i == kAttempts) return false;
        Sleep(kAttemptPauseMs);
    }
}

bool FlushToDisk(const std::string& path)
{
    const FileHandle file(
        CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && FlushFileBuffers(file.Get());
}

} // namespace

WholeFileUpdate::WholeFileUpdate(const std::string& folder, const std::string& name)
    : path_(folder + name), turn_(ScopedNamedMutex::NameForFile("InstPlug.WholeFileUpdate.", path_), kTurnTimeoutMs)
{
    if (!turn_.Owned()) Fail();
    attributes_ = GetFileAttributesA(path_.c_str());
    CheckWritable();
    MakeCopy(folder);
}

void WholeFileUpdate::CheckWritable() const
{
    // A missing file is made by the rename, or by the first write in place.
    if (attributes_ == INVALID_FILE_ATTRIBUTES) return;
    // A rename would replace a read-only file where a write into it is refused.
    if (attributes_ & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) Fail();
    const bool writable = RetriedWhileHeld(
        [&] {
            return FileHandle(CreateFileA(path_.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
                .Valid();
        },
        false);
    if (!writable) Fail();
}

void WholeFileUpdate::MakeCopy(const std::string& folder)
{
    // Only one update of the file runs at a time, so any copy there now was left by a killed run.
    TempFile::RemoveLeftOvers(folder, kCopyPrefix);
    copy_.emplace(folder, kCopyPrefix);
    if (!copy_->Valid() || (attributes_ != INVALID_FILE_ATTRIBUTES && !SameOwnerAndAccess(path_, copy_->Path()))) {
        copy_.reset();
        return;
    }
    if (attributes_ == INVALID_FILE_ATTRIBUTES) return;
    if (!CopyFileA(path_.c_str(), copy_->Path().c_str(), FALSE)) Fail();
    // Hidden or system attributes would stand in the way of the writes; Commit() puts them back.
    if (!SetFileAttributesA(copy_->Path().c_str(), FILE_ATTRIBUTE_NORMAL)) Fail();
}

void WholeFileUpdate::Commit()
{
    if (!copy_) return;
    const std::string& copy = copy_->Path();
    if (!FlushToDisk(copy)) Fail();
    if (attributes_ != INVALID_FILE_ATTRIBUTES && !SetFileAttributesA(copy.c_str(), attributes_)) Fail();
    const bool replaced = RetriedWhileHeld(
        [&] { return MoveFileExA(copy.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0; },
        true);
    if (!replaced) Fail();
    copy_->HandOn();
}

void WholeFileUpdate::Fail() const
{
    throw Exception("Unable to write to " + path_);
}
