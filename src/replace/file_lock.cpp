#include "file_lock.h"

#include "platform/file_entry.h"
#include "replace/file_names.h"

using platform::Attempt;

namespace replace {

FileLock::FileLock(const std::string& path, unsigned long patienceMs, const platform::Pause& pause)
    : lockPath_(path + ".instplug.lock")
{
    const Attempt taken = platform::RetryWhileHeld(patienceMs, pause, [this] { return TryToTake(); });
    if (taken == Attempt::Failed) state_ = nameTaken_ ? State::NotALock : State::NoNewFile;
    else state_ = taken == Attempt::Done ? State::Held : State::TimedOut;
}

bool FileLock::Take(DWORD disposition, DWORD flags)
{
    // A link planted under the name is opened as the link itself (Windows; Wine follows it, so
    // only what CREATE_NEW made is ever deleted on close).
    file_.Reset(CreateFileA(lockPath_.c_str(), GENERIC_READ, 0, nullptr, disposition,
                            flags | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    return file_.Valid();
}

Attempt FileLock::TryToTake()
{
    // Twice: a holder may let go between the two opens. A name that exists to CREATE_NEW and to no
    // open is a dangling link, which can serve as no lock.
    for (int round = 0; round < 2; ++round) {
        // Made here and held with no sharing, nobody can remove or rename it.
        if (Take(CREATE_NEW, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE)) return Attempt::Done;
        if ((nameTaken_ = IsExistsError(GetLastError())) && Take(OPEN_EXISTING, 0)) {
            // Wine lets a late opener take the file of a holder that is letting go, while a third
            // process makes a new one: the turn is this one's only where the name still leads to its file.
            if (platform::LeadsTo(lockPath_, file_.Get())) return Attempt::Done;
            file_.Reset();
            return Attempt::Held;
        }
        if (GetLastError() == ERROR_SHARING_VIOLATION) return Attempt::Held;
        if (GetLastError() != ERROR_FILE_NOT_FOUND) break;
    }
    // A lock whose holder is letting go is delete pending until its last handle closes: Windows then
    // refuses every open and even its attributes with access denied. A folder, or a file this user
    // may not open, shows its attributes: no lock possible there.
    const bool deletePending =
        GetFileAttributesA(lockPath_.c_str()) == INVALID_FILE_ATTRIBUTES && GetLastError() == ERROR_ACCESS_DENIED;
    return deletePending ? Attempt::Held : Attempt::Failed;
}

} // namespace replace
