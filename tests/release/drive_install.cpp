// Drives one install through the setup program as a person would: starts it, picks the host
// program with Browse..., presses Install, confirms the message and waits for the program to end.
//   drive_install <InstPlug.exe> <host zorvella.exe>
// Both paths are Windows paths. Exits with 0 only when the program reported the install as done
// and ended with exit code 0; otherwise it says which step failed.
#include "platform/unique_handle.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

constexpr char kMainCaption[] = "Zorvella GIF export Plugin Setup";
constexpr char kMessageCaption[] = "Zorvella GIF plugin setup";
constexpr char kInstalledMessage[] = "The plugin has been installed!";
constexpr int kPanelId = 100, kHostPathId = 101, kBrowseId = 102, kInstallId = 103, kMessageTextId = 200;
// The file name box of the system's Explorer-style open dialog.
constexpr int kOpenDialogFileNameId = 0x47C;
// Long enough for a cold Wine prefix; the program itself needs a fraction of it.
constexpr DWORD kPatienceMs = 30000;

struct Started {
    KernelHandle process;
    DWORD id = 0;
};

Started Start(const std::string& exe)
{
    const std::string folder = exe.substr(0, exe.find_last_of('\\') + 1);
    std::string commandLine = '"' + exe + '"';
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // Started in its own folder, so that the current folder offers the planted files too.
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                        &startup, &info))
        return {};
    CloseHandle(info.hThread);
    return {KernelHandle(info.hProcess), info.dwProcessId};
}

struct TopLevelSearch {
    DWORD processId;
    const char* className;
    const char* caption;
    HWND found;
};

BOOL CALLBACK MatchTopLevel(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<TopLevelSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char text[256] = "";
    GetClassNameA(window, text, sizeof text);
    if (owner != search.processId || !IsWindowVisible(window) || std::string(text) != search.className) return TRUE;
    GetWindowTextA(window, text, sizeof text);
    if (search.caption && std::string(text) != search.caption) return TRUE;
    search.found = window;
    return FALSE;
}

// A visible top-level window of the process, waited for; nullptr when none comes.
HWND WaitForWindow(DWORD processId, const char* className, const char* caption)
{
    for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
        TopLevelSearch search{processId, className, caption, nullptr};
        EnumWindows(MatchTopLevel, reinterpret_cast<LPARAM>(&search));
        if (search.found) return search.found;
        Sleep(50);
    }
    return nullptr;
}

bool WaitUntilGone(HWND window)
{
    for (DWORD waited = 0; waited < kPatienceMs; waited += 50) {
        if (!IsWindow(window) || !IsWindowVisible(window)) return true;
        Sleep(50);
    }
    return false;
}

struct ChildSearch {
    int id;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchChild(HWND window, LPARAM context)
{
    auto& search = *reinterpret_cast<ChildSearch*>(context);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if ((search.id && GetDlgCtrlID(window) != search.id) || (search.className && std::string(name) != search.className))
        return TRUE;
    search.found = window;
    return FALSE;
}

// The first descendant with the ID and, where given, the window class.
HWND Descendant(HWND parent, int id, const char* className = nullptr)
{
    ChildSearch search{id, className, nullptr};
    if (parent) EnumChildWindows(parent, MatchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string TextOf(HWND window)
{
    char text[1024] = "";
    SendMessageA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

bool Fail(const char* step)
{
    std::printf("failed: %s\n", step);
    return false;
}

bool Browse(const Started& setup, HWND mainWindow, const std::string& host)
{
    PostMessageA(Descendant(mainWindow, kBrowseId), BM_CLICK, 0, 0);
    const HWND dialog = WaitForWindow(setup.id, "#32770", nullptr);
    if (!dialog) return Fail("the open dialog did not appear");
    const HWND fileName = Descendant(Descendant(dialog, kOpenDialogFileNameId), 0, "Edit");
    if (!fileName) return Fail("the open dialog has no file name box");
    SendMessageA(fileName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(host.c_str()));
    PostMessageA(Descendant(dialog, IDOK, "Button"), BM_CLICK, 0, 0);
    if (!WaitUntilGone(dialog)) return Fail("the open dialog did not close");
    const std::string chosen = TextOf(Descendant(Descendant(mainWindow, kPanelId), kHostPathId));
    if (chosen != host) return Fail(("the path box holds '" + chosen + "'").c_str());
    return true;
}

bool InstallAndConfirm(const Started& setup, HWND mainWindow)
{
    PostMessageA(Descendant(mainWindow, kInstallId), BM_CLICK, 0, 0);
    const HWND message = WaitForWindow(setup.id, "TForm", kMessageCaption);
    if (!message) return Fail("no message after Install");
    const std::string text = TextOf(Descendant(message, kMessageTextId));
    std::printf("message: %s\n", text.c_str());
    PostMessageA(Descendant(message, IDOK, "Button"), BM_CLICK, 0, 0);
    return text == kInstalledMessage || Fail("the message is not the success message");
}

bool EndsWithZero(const Started& setup)
{
    if (WaitForSingleObject(setup.process.Get(), kPatienceMs) != WAIT_OBJECT_0) {
        TerminateProcess(setup.process.Get(), 1);
        return Fail("the program did not end");
    }
    DWORD exitCode = 1;
    GetExitCodeProcess(setup.process.Get(), &exitCode);
    return exitCode == 0 || Fail("the program's exit code is not 0");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("usage: drive_install <InstPlug.exe> <host zorvella.exe>\n", stderr);
        return 2;
    }
    const Started setup = Start(argv[1]);
    if (!setup.process) return Fail("the program did not start"), 1;
    const HWND mainWindow = WaitForWindow(setup.id, "TForm", kMainCaption);
    if (!mainWindow) return Fail("the setup window did not appear"), 1;
    const bool installed = Browse(setup, mainWindow, argv[2]) && InstallAndConfirm(setup, mainWindow);
    if (!installed) TerminateProcess(setup.process.Get(), 1);
    return installed && EndsWithZero(setup) ? 0 : 1;
}
