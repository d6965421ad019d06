#include "support.h"

#include "platform/unique_handle.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

using platform::FileHandle;

Stopwatch::Stopwatch()
{
    QueryPerformanceFrequency(&frequency_);
    QueryPerformanceCounter(&start_);
}

double Stopwatch::ElapsedMs() const
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return 1000.0 * static_cast<double>(now.QuadPart - start_.QuadPart) / static_cast<double>(frequency_.QuadPart);
}

void PrintFigures(double elapsedMs)
{
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    std::printf("ms=%.3f peak_ws_kib=%llu peak_pagefile_kib=%llu\n", elapsedMs,
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024),
                static_cast<unsigned long long>(counters.PeakPagefileUsage / 1024));
}

int Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    return 1;
}

bool ReadWholeFile(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::vector<char> buffer(1 << 20);
    DWORD bytesRead = 0;
    do {
        if (!ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &bytesRead, nullptr))
            return false;
    } while (bytesRead != 0);
    return true;
}
