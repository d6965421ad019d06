// Starts a program the way a user's shell would and measures from just before CreateProcessA;
// prints "launch_ms=<elapsed>", apart from any figures the program prints itself.
//   launch wait "<command line>"              until the program has ended (it must exit with 0)
//   launch window "<caption>" "<command line>" until a visible top-level window with that caption
//                                              answers messages; then closes it with WM_CLOSE
#include "platform/unique_handle.h"
#include "support.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr DWORD kGiveUpMs = 30000;

// Takes its own copy of the command line: CreateProcessA may write into it.
platform::KernelHandle Start(std::string commandLine)
{
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return platform::KernelHandle();
    const platform::KernelHandle thread(process.hThread);
    return platform::KernelHandle(process.hProcess);
}

int WaitForExit(const std::string& commandLine)
{
    const Stopwatch clock;
    const platform::KernelHandle process = Start(commandLine);
    if (!process) return Fail("could not start: " + commandLine);
    if (WaitForSingleObject(process.Get(), kGiveUpMs) != WAIT_OBJECT_0) return Fail("did not end: " + commandLine);
    const double ms = clock.ElapsedMs();
    DWORD exitCode = 1;
    GetExitCodeProcess(process.Get(), &exitCode);
    if (exitCode != 0) return Fail("exit code " + std::to_string(exitCode) + ": " + commandLine);
    std::printf("launch_ms=%.3f\n", ms);
    return 0;
}

// Visible, and its thread is pumping messages: the user could click it now.
HWND ReadyWindow(const char* caption)
{
    const HWND window = FindWindowA(nullptr, caption);
    DWORD_PTR answer = 0;
    if (!window || !IsWindowVisible(window)) return nullptr;
    if (!SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer)) return nullptr;
    return window;
}

int WaitForWindow(const char* caption, const std::string& commandLine)
{
    const Stopwatch clock;
    const platform::KernelHandle process = Start(commandLine);
    if (!process) return Fail("could not start (error " + std::to_string(GetLastError()) + "): " + commandLine);
    HWND window = nullptr;
    // The 1 ms wait yields the one CPU to the starting program and notices an early end.
    while (!(window = ReadyWindow(caption))) {
        if (WaitForSingleObject(process.Get(), 1) == WAIT_OBJECT_0) return Fail("ended without a window");
        if (clock.ElapsedMs() > kGiveUpMs) return Fail("no window: " + commandLine);
    }
    const double ms = clock.ElapsedMs();
    PostMessageA(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.Get(), kGiveUpMs) != WAIT_OBJECT_0) return Fail("did not close");
    std::printf("launch_ms=%.3f\n", ms);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "wait") == 0) return WaitForExit(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "window") == 0) return WaitForWindow(argv[2], argv[3]);
    return Fail("usage: launch wait \"<command line>\" | launch window \"<caption>\" \"<command line>\"");
}
