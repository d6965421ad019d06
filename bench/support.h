#pragma once

// What every benchmark program shares: a wall clock, the one output line run.sh reads, and the
// plain sequential read that the floors are made of.
#include <windows.h>

#include <string>

// Wall time since construction, by the performance counter (the finest clock Wine offers).
class Stopwatch {
public:
    Stopwatch();
    double ElapsedMs() const;

private:
    LARGE_INTEGER frequency_;
    LARGE_INTEGER start_;
};

// Prints "ms=<elapsed> peak_ws_kib=<n> peak_pagefile_kib=<n>" for this process, the line run.sh
// parses. The peaks are read last, so they cover everything the measured code did.
void PrintFigures(double elapsedMs);

// Prints the text on stderr and yields the exit code for a failed run, so run.sh
// stops instead of reporting a figure of something that did not happen.
int Fail(const std::string& what);

// Times one run of the work, which yields whether it did what was asked, and prints the figures;
// a run that failed prints why instead and yields a failing exit code.
template <typename Work>
int MeasureOnce(const std::string& whatFailed, Work work)
{
    const Stopwatch clock;
    const bool done = work();
    const double ms = clock.ElapsedMs();
    if (!done) return Fail(whatFailed + ", error " + std::to_string(GetLastError()));
    PrintFigures(ms);
    return 0;
}

// Reads the file from start to end through one reused 1 MiB buffer; false if it cannot.
bool ReadWholeFile(const std::string& path);

