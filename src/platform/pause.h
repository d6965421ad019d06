#pragma once

#include <windows.h>

#include <functional>

// Lets time pass while a step waits for another program. The setup window hands in one during
// which it keeps answering; a program without windows sleeps.
using Pause = std::function<void(unsigned long milliseconds)>;

inline void SleepFor(unsigned long milliseconds)
{
    Sleep(milliseconds);
}

enum class Attempt { Done, Held, Failed };

// The one way the program waits for another program to let go of a file: tries again, a pause
// apart, as long as the attempt finds the file held, for at most patienceMs. Yields the last
// attempt's outcome.
template <typename Try>
Attempt RetryWhileHeld(unsigned long patienceMs, const Pause& pause, Try attempt)
{
    constexpr unsigned long kPauseMs = 20;
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const Attempt outcome = attempt();
        if (outcome != Attempt::Held || GetTickCount64() - start >= patienceMs) return outcome;
        pause(kPauseMs);
    }
}
