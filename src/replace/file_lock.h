#pragma once

#include "platform/pause.h"
#include "platform/unique_handle.h"

#include <string>

namespace replace {

// The turn on a file that every setup takes before it changes the file: "<name>.instplug.lock"
// beside it, held with no sharing, which every process honours, of any user, elevated or not, on
// this machine or on another one that shares the folder. It is made anew (CREATE_NEW, so never
// through a link or over another program's file) and deleted once closed, also when its holder
// is killed; a plain file of that name that nobody holds, left by a power cut, is held as it is
// and left there.
class FileLock {
public:
    enum class State { Held, TimedOut, NoNewFile, NotALock };

    // Tries for at most patienceMs while another setup holds the turn, pausing between tries.
    // NoNewFile: the folder takes no new file (or the name is too long). NotALock: what stands
    // under the name cannot serve as one (a folder, a link that leads nowhere, a file this user
    // may not open).
    FileLock(const std::string& path, unsigned long patienceMs, const platform::Pause& pause);

    State GetState() const noexcept { return state_; }

private:
    platform::Attempt TryToTake();
    bool Take(DWORD disposition, DWORD flags);

    std::string lockPath_;
    platform::FileHandle file_;
    bool nameTaken_ = false;
    State state_ = State::NoNewFile;
};

} // namespace replace
