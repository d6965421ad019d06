#include "whole_file_update.h"

#include "platform/ascii_case.h"
#include "platform/errors.h"
#include "platform/file_security.h"
#include "platform/file_snapshot.h"
#include "platform/own_copy.h"
#include "platform/unique_handle.h"
#include "user_texts.h"

namespace {

constexpr char kTurnPrefix[] = "InstPlug.WholeFileUpdate.";
// Another setup may hold the turn while it reads and rewrites a large file.
constexpr DWORD kTurnTimeoutMs = 30000;
// Another program that holds the file briefly (a reader, a virus scanner) is waited for.
constexpr int kAttempts = 6;
constexpr DWORD kAttemptPauseMs = 100;
// A file that another program keeps changing is written in place after this many copies.
constexpr int kCopyAttempts = 5;
// Another program's profile call holds the file for a moment only; one that keeps it open does not
// let go within this.
constexpr int kMomentAttempts = 5;
constexpr DWORD kMomentPauseMs = 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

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

FileHandle Open(const std::string& path, DWORD access, DWORD share, DWORD flags = FILE_ATTRIBUTE_NORMAL)
{
    return FileHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, flags, nullptr));
}

bool FlushToDisk(const std::string& path)
{
    const FileHandle file = Open(path, GENERIC_WRITE, FILE_SHARE_READ);
    return file && FlushFileBuffers(file.Get());
}

// Where the file or folder behind the handle really lies, lower-cased; empty when unknown.
std::string FinalPath(const FileHandle& handle)
{
    char path[MAX_PATH * 2];
    const DWORD length = handle ? GetFinalPathNameByHandleA(handle.Get(), path, sizeof path, FILE_NAME_NORMALIZED) : 0;
    return length > 0 && length < sizeof path ? LowerAscii(std::string(path, length)) : std::string();
}

// Whether other names lead to the file's bytes too: it is a symbolic link, or one of several hard
// links. A copy renamed into its place would take it away from them.
bool IsLink(const std::string& folder, const std::string& name, DWORD attributes)
{
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    const FileHandle file = Open(folder + name, 0, kShareAll);
    BY_HANDLE_FILE_INFORMATION info;
    if (file && GetFileInformationByHandle(file.Get(), &info) && info.nNumberOfLinks > 1) return true;
    // Wine shows a Unix symbolic link as a plain file: only where the opened file lies tells.
    const std::string filePath = FinalPath(file);
    std::string folderPath = FinalPath(Open(folder, 0, kShareAll, FILE_FLAG_BACKUP_SEMANTICS));
    if (filePath.empty() || folderPath.empty()) return false;
    if (folderPath.back() != '\\') folderPath += '\\';
    return filePath != folderPath + LowerAscii(name);
}

} // namespace

WholeFileUpdate::WholeFileUpdate(const std::string& folder, const std::string& name)
    : folder_(folder), name_(name), path_(folder + name),
      turnName_(ScopedNamedMutex::NameForFile(kTurnPrefix, folder, name)), turn_(turnName_, kTurnTimeoutMs)
{
    if (!turn_.Owned()) Fail();
}

void WholeFileUpdate::Apply(FileChange& change)
{
    for (int attempt = 1; attempt <= kCopyAttempts && Probe() == Route::Copy; ++attempt) {
        const Outcome outcome = ApplyToCopy(change);
        if (outcome == Outcome::Done) return;
        if (outcome == Outcome::InPlace) break;
    }
    change.Make(path_);
}

WholeFileUpdate::Route WholeFileUpdate::Probe() const
{
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    // A missing file is made by the rename.
    if (attributes == INVALID_FILE_ATTRIBUTES) return Route::Copy;
    // A rename would replace a read-only file where a write into it is refused.
    if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) Fail();
    if (IsLink(folder_, name_, attributes)) return Route::InPlace;
    // Written in place while another program's save is under way, the change could take the place
    // of that save: such a holder is waited for, and the copy keeps both.
    for (int i = 1; i <= kMomentAttempts; ++i) {
        if (Open(path_, GENERIC_READ | GENERIC_WRITE, 0)) return Route::Copy;
        if (GetLastError() != ERROR_SHARING_VIOLATION) break;
        Sleep(kMomentPauseMs);
    }
    Route route;
    const bool writable = RetriedWhileHeld(
        [&] {
            route = Route::Copy;
            if (Open(path_, GENERIC_READ | GENERIC_WRITE, 0)) return true;
            // Another program has it open but lets others write: its handle would keep the old
            // file if a copy replaced it, so the change goes where it looks.
            route = Route::InPlace;
            return Open(path_, GENERIC_WRITE, kShareAll).Valid();
        },
        false);
    if (!writable) Fail();
    return route;
}

WholeFileUpdate::Outcome WholeFileUpdate::ApplyToCopy(FileChange& change)
{
    const std::optional<FileSnapshot> snapshot = FileSnapshot::Take(path_);
    if (!snapshot) Fail();
    const std::string markPrefix = turnName_ + ".copy.";
    OwnCopy::RemoveLeftOvers(folder_, name_, markPrefix);
    OwnCopy copy(folder_, name_, markPrefix);
    if (!copy.Valid()) return Outcome::InPlace;
    if (snapshot->exists) {
        // Setting a DACL under Wine sets the Unix mode from it, losing group bits: not done, in place instead.
        if (!SameOwnerAndAccess(path_, copy.Path())) return Outcome::InPlace;
        if (!copy.Write(snapshot->bytes, snapshot->lastWrite)) Fail();
    }
    // The change reads the copy anyway: the profile functions parse it once for both.
    change.NoteOriginal(copy.Path());
    change.Make(copy.Path());
    if (!FlushToDisk(copy.Path())) Fail();
    // Wine's profile writes truncate the file, then rewrite it, and report success on a full disk.
    if (!CheckedAtOldTime(change, copy, *snapshot)) {
        if (!snapshot->StillMatches(path_)) return Outcome::StartAgain;
        Fail();
    }
    const DWORD attributes = GetFileAttributesA(path_.c_str());
    if (snapshot->exists && !SetFileAttributesA(copy.Path().c_str(), attributes)) Fail();
    bool changed = false;
    const bool replaced = RetriedWhileHeld(
        [&] {
            // Compared right before each try: a save of another program's that held the rename up
            // would otherwise be replaced unseen. Only a save begun and ended between the two is.
            changed = !snapshot->StillMatches(path_);
            return changed ||
                   MoveFileExA(copy.Path().c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        },
        true);
    if (changed) return Outcome::StartAgain;
    if (!replaced) return Outcome::InPlace;
    copy.HandOn();
    return Outcome::Done;
}

bool WholeFileUpdate::CheckedAtOldTime(const FileChange& change, const OwnCopy& copy, const FileSnapshot& snapshot) const
{
    if (!snapshot.exists) return change.Complete(snapshot.bytes, copy.Path());
    // The profile functions read a file again on every call while its time is recent: dated as the
    // original for the check, the copy is read once, and then gets its own time back.
    const FILETIME written = copy.LastWrite();
    if (!copy.SetLastWrite(snapshot.lastWrite)) Fail();
    const bool complete = change.Complete(snapshot.bytes, copy.Path());
    if (!copy.SetLastWrite(written)) Fail();
    return complete;
}

void WholeFileUpdate::Fail() const
{
    throw Exception(UnableToWriteMessage(path_));
}
