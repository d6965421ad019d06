#pragma once

#include "platform/unique_handle.h"

#include <string>

// A mutex shared by every process that names it, held from construction to destruction, so that
// programs working on the same thing take turns. One whose holder died without letting it go
// passes to the next waiter.
class ScopedNamedMutex {
public:
    // Waits at most timeoutMs for it; Owned() tells whether it came.
    ScopedNamedMutex(const std::string& name, unsigned long timeoutMs);
    ~ScopedNamedMutex();
    ScopedNamedMutex(const ScopedNamedMutex&) = delete;
    ScopedNamedMutex& operator=(const ScopedNamedMutex&) = delete;

    bool Owned() const noexcept { return owned_; }

    // A name that stands for the file whichever way its path is spelled (relative, letter case),
    // made only of characters a mutex name may hold.
    static std::string NameForFile(const std::string& prefix, const std::string& path);

private:
    KernelHandle mutex_;
    bool owned_ = false;
};
