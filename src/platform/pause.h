#pragma once

#include <windows.h>

#include <functional>

namespace platform {

// Lets time pass while a step waits for another program. The setup window hands in one during
// which it keeps answering; a program without windows sleeps.
using Pause = std::function<void(unsigned long milliseconds)>;

inline void SleepFor(unsigned long milliseconds)
{
    Sleep(milliseconds);
}

enum class Attempt { Done, Held, Failed };

// The one way the program waits for another program to let go of a file: tries again, a short
// pause apart, as long as the attempt finds the file held, until patienceMs have passed and it has
// tried again at least once after a pause. Yields the last attempt's outcome.
template <typename Try>
Attempt RetryWhileHeld(unsigned long patienceMs, const Pause& pause, Try attempt)
{
    constexpr unsigned long kPauseMs = 5;
    const ULONGLONG start = GetTickCount64();
    for (int tries = 1;; ++tries) {
        const Attempt outcome = attempt();
        if (outcome != Attempt::Held || (tries > 1 && GetTickCount64() - start >= patienceMs)) return outcome;
        pause(kPauseMs);
    }
}

} // namespace platform
