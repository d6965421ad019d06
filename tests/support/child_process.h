#pragma once

#include "platform/unique_handle.h"

#include <string>
#include <vector>

#include <windows.h>

// CreateProcessA with no security attributes, flags or environment of its own. Under Wine a start
// is now and then refused outright with ERROR_INTERNAL_ERROR (1359), which the next try does not
// meet: such a start is tried again a few times before the error stands.
bool StartProcess(const char* program, std::string& commandLine, bool inheritHandles, const char* currentFolder,
                  STARTUPINFOA& startup, PROCESS_INFORMATION& started);

// Another program of the test run, with pipes on its standard input and output, so a test can
// hear from it and tell it when to end. Waits for it to end when the object goes.
class ChildProcess {
public:
    // Starts the program with the arguments, each quoted, in the given current folder (empty: the
    // test's own).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& currentFolder = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // One line of its output without the line end; what is left (maybe nothing) once it ends.
    std::string ReadLine();
    // Everything not yet read that it prints until it ends, as lines without their line ends.
    std::vector<std::string> ReadLines();
    // Ends its standard input, then waits for it to end; yields its exit code. What it printed
    // meanwhile can still be read.
    unsigned long Finish();
    // Ends it at once, as a crash or the task manager would, wherever it is.
    void Kill();

private:
    bool ReadMore();
    std::string ReadAll();

    platform::KernelHandle process_;
    platform::KernelHandle input_;
    platform::KernelHandle output_;
    std::string pending_;
};
