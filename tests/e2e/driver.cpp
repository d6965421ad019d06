#include "driver.h"

#include <stdexcept>
#include <thread>

namespace e2e {

namespace {

constexpr auto kPollInterval = 20ms;
// A program that answers no sent message within this is taken as hung.
constexpr UINT kSendTimeoutMs = 5000;

[[noreturn]] void Fail(const std::string& what)
{
    throw std::runtime_error(what + " (error " + std::to_string(GetLastError()) + ")");
}

// The caption as the system keeps it: no message to the window, so never a throw in a callback.
std::string Caption(HWND window)
{
    char caption[512];
    const int length = GetWindowTextA(window, caption, sizeof caption);
    return std::string(caption, length > 0 ? length : 0);
}

struct WindowSearch {
    DWORD processId;
    const std::string& className;
    const std::string& caption;
    bool visibleOnly;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchTopWindow(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<WindowSearch*>(search);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != s.processId || ClassName(window) != s.className) return TRUE;
    if (s.visibleOnly && !IsWindowVisible(window)) return TRUE;
    if (!s.caption.empty() && Caption(window) != s.caption) return TRUE;
    s.found.push_back(window);
    return TRUE;
}

struct ControlSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchControl(HWND window, LPARAM search)
{
    auto& s = *reinterpret_cast<ControlSearch*>(search);
    if (GetDlgCtrlID(window) != s.id) return TRUE;
    s.found = window;
    return FALSE;
}

// The key message's lParam: repeat count 1, the scan code, the Alt flag, and for a release the
// previous-state and transition bits.
LPARAM KeyData(WORD virtualKey, bool release, bool alt)
{
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC)) << 16);
    if (alt) data |= LPARAM{1} << 29;
    if (release) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return data;
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

Program::Program(const std::string& exePath)
{
    std::string commandLine = "\"" + exePath + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        Fail("CreateProcessA " + exePath);
    process_.Reset(info.hProcess);
    const KernelHandle thread(info.hThread);
    id_ = info.dwProcessId;
}

Program::~Program()
{
    if (!Running()) return;
    TerminateProcess(process_.Get(), 1);
    WaitForSingleObject(process_.Get(), static_cast<DWORD>(kPatience.count()));
}

bool Program::Running() const
{
    return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> Program::WaitForExit(std::chrono::milliseconds patience) const
{
    if (WaitForSingleObject(process_.Get(), static_cast<DWORD>(patience.count())) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    if (!GetExitCodeProcess(process_.Get(), &code)) Fail("GetExitCodeProcess");
    return code;
}

std::vector<HWND> Program::TopWindows(const std::string& className, const std::string& caption,
                                      bool visibleOnly) const
{
    WindowSearch search{id_, className, caption, visibleOnly, {}};
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND Program::TopWindow(const std::string& className, const std::string& caption, bool visibleOnly) const
{
    const std::vector<HWND> windows = TopWindows(className, caption, visibleOnly);
    return windows.empty() ? nullptr : windows.front();
}

HWND Program::WaitForWindow(const std::string& className, const std::string& caption, bool visibleOnly) const
{
    HWND window = nullptr;
    if (!WaitUntil([&] { return (window = TopWindow(className, caption, visibleOnly)) != nullptr; }))
        throw std::runtime_error("no window of class " + className + " captioned \"" + caption + "\" turned up");
    return window;
}

HWND Control(HWND window, int id)
{
    ControlSearch search{id, nullptr};
    EnumChildWindows(window, MatchControl, reinterpret_cast<LPARAM>(&search));
    if (!search.found) throw std::runtime_error("no control with ID " + std::to_string(id));
    return search.found;
}

std::string ClassName(HWND window)
{
    char name[256];
    const int length = GetClassNameA(window, name, sizeof name);
    return std::string(name, length > 0 ? length : 0);
}

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, kSendTimeoutMs, &result))
        Fail("SendMessageTimeoutA " + std::to_string(message) + " got no answer");
    return static_cast<LRESULT>(result);
}

std::string Text(HWND window)
{
    std::string text(Send(window, WM_GETTEXTLENGTH, 0, 0) + 1, '\0');
    text.resize(Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data())));
    return text;
}

void SetText(HWND window, const std::string& text)
{
    if (!Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()))) Fail("WM_SETTEXT");
}

HWND FocusedControl(HWND anyWindowOfTheThread)
{
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const DWORD thread = GetWindowThreadProcessId(anyWindowOfTheThread, nullptr);
    return thread && GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

RECT RectIn(HWND window, HWND reference)
{
    RECT rect{};
    if (!GetWindowRect(window, &rect)) Fail("GetWindowRect");
    MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null window would post to this test's own thread instead.
    if (!window) throw std::runtime_error("Post " + std::to_string(message) + " to no window");
    if (!PostMessageA(window, message, wParam, lParam)) Fail("PostMessageA " + std::to_string(message));
}

void Click(HWND button)
{
    Post(button, BM_CLICK);
}

void Hover(HWND window)
{
    RECT rect{};
    if (!GetWindowRect(window, &rect)) Fail("GetWindowRect");
    if (!SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2)) Fail("SetCursorPos");
}

void Press(HWND target, WORD virtualKey)
{
    Post(target, WM_KEYDOWN, virtualKey, KeyData(virtualKey, false, false));
    // The key down may already have closed the window; then, as with a real key, the key up is lost.
    PostMessageA(target, WM_KEYUP, virtualKey, KeyData(virtualKey, true, false));
}

void PressWithAlt(HWND target, WORD virtualKey)
{
    Post(target, WM_SYSKEYDOWN, virtualKey, KeyData(virtualKey, false, true));
    PostMessageA(target, WM_SYSKEYUP, virtualKey, KeyData(virtualKey, true, true));
}

void Type(HWND target, const std::string& text)
{
    for (const char c : text) Post(target, WM_CHAR, static_cast<unsigned char>(c));
}

} // namespace e2e
