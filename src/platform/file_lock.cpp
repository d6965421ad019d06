#include "file_lock.h"

#include "platform/file_entry.h"

FileLock::FileLock(const std::string& path, unsigned long patienceMs, const Pause& pause)
    : lockPath_(path + ".lock")
{
    const Attempt taken = RetryWhileHeld(patienceMs, pause, [this] { return TryToTake(); });
    state_ = taken == Attempt::Done ? State::Held : taken == Attempt::Held ? State::TimedOut : State::Unavailable;
}

Attempt FileLock::TryToTake()
{
    file_.Reset(CreateFileA(lockPath_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!file_) {
        const DWORD error = GetLastError();
        // A lock file whose holder is letting go refuses access until it is gone.
        const bool held = error == ERROR_SHARING_VIOLATION ||
                          (error == ERROR_ACCESS_DENIED && GetFileAttributesA(lockPath_.c_str()) != INVALID_FILE_ATTRIBUTES);
        return held ? Attempt::Held : Attempt::Failed;
    }
    // Wine lets a late opener take the file of a holder that is letting go, while a third process
    // makes a new one: the lock is this one's only where the name still leads to its file.
    if (!LeadsTo(lockPath_, file_.Get())) {
        file_.Reset();
        return Attempt::Held;
    }
    return Attempt::Done;
}
