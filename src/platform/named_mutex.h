#pragma once

#include "platform/unique_handle.h"

#include <string>

// A mutex shared by every process of the user's desktop session that names it, held from
// construction to destruction, so that programs working on the same thing take turns. One whose
// holder died without letting it go passes to the next waiter. Processes of other users' sessions
// have mutexes of their own under the same name: they do not take turns with these.
class ScopedNamedMutex {
public:
    // Waits at most timeoutMs for it, answering the thread's windows meanwhile; Owned() tells
    // whether it came.
    ScopedNamedMutex(const std::string& name, unsigned long timeoutMs);
    ~ScopedNamedMutex();
    ScopedNamedMutex(const ScopedNamedMutex&) = delete;
    ScopedNamedMutex& operator=(const ScopedNamedMutex&) = delete;

    bool Owned() const noexcept { return owned_; }

    // Whether some process holds a mutex of that name open now.
    static bool Exists(const std::string& name);

    // A name that stands for the file of that name in that folder whichever way the folder is
    // spelled (relative, letter case, another drive letter or share leading to it), made only of
    // characters a mutex name may hold. Where the folder cannot be opened, the name stands for the
    // path's spelling, made full.
    static std::string NameForFile(const std::string& prefix, const std::string& folder, const std::string& name);

private:
    KernelHandle mutex_;
    bool owned_ = false;
};
