#pragma once

#include "platform/pause.h"
#include "platform/unique_handle.h"

#include <string>

// A lock on a file that every process honours, of any user, elevated or not, on this machine or
// on another one that shares the folder: a file beside it (its name followed by ".lock") opened
// with no sharing, which the system deletes once it is closed, also when its holder is killed.
class FileLock {
public:
    enum class State { Held, TimedOut, Unavailable };

    // Tries for at most patienceMs while another process holds the lock, pausing between tries.
    // Unavailable: the lock file cannot be made (the folder takes no new file, or the name is too
    // long), so nothing can be locked there.
    FileLock(const std::string& path, unsigned long patienceMs, const Pause& pause);

    State GetState() const noexcept { return state_; }

private:
    Attempt TryToTake();

    std::string lockPath_;
    FileHandle file_;
    State state_ = State::Unavailable;
};
