#include "driver.h"

#include "support/child_process.h"
#include "ui/device_context.h"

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

void SendInputs(std::vector<INPUT> inputs)
{
    if (SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) != inputs.size()) Fail("SendInput");
}

INPUT KeyInput(WORD virtualKey, bool release)
{
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    return input;
}

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() noexcept { return nullptr; }
    static void Close(Handle h) noexcept { DeleteDC(h); }
};

INPUT MouseInput(DWORD flags)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    return input;
}

// A move to the point, in the 0-65535 coordinates of an absolute move, rounded up so that the
// system's conversion back to pixels lands on the point itself.
INPUT MouseMoveTo(POINT point)
{
    INPUT input = MouseInput(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
    const LONG width = GetSystemMetrics(SM_CXSCREEN);
    const LONG height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = (point.x * 65536 + width - 1) / width;
    input.mi.dy = (point.y * 65536 + height - 1) / height;
    return input;
}

POINT Middle(HWND window)
{
    RECT rect{};
    if (!GetWindowRect(window, &rect)) Fail("GetWindowRect");
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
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
    if (!StartProcess(exePath.c_str(), commandLine, false, nullptr, startup, info)) Fail("CreateProcessA " + exePath);
    process_.Reset(info.hProcess);
    const platform::KernelHandle thread(info.hThread);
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
    const POINT middle = Middle(window);
    if (!SetCursorPos(middle.x, middle.y)) Fail("SetCursorPos");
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

void KeyStroke(WORD virtualKey, bool withShift)
{
    if (withShift) return KeyChord(VK_SHIFT, virtualKey);
    SendInputs({KeyInput(virtualKey, false), KeyInput(virtualKey, true)});
}

void KeyChord(WORD modifier, WORD virtualKey)
{
    SendInputs({KeyInput(modifier, false), KeyInput(virtualKey, false), KeyInput(virtualKey, true),
                KeyInput(modifier, true)});
}

void TypeKeys(const std::string& text)
{
    for (const char c : text) {
        const bool letter = c >= 'a' && c <= 'z';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '.') throw std::runtime_error(std::string("no key typed for ") + c);
        KeyStroke(letter ? static_cast<WORD>(c - 'a' + 'A') : digit ? static_cast<WORD>(c) : VK_OEM_PERIOD);
    }
}

// A program whose window came up under the pointer reports that place to the system as it gets
// round to its display events, and the pointer goes back there: an earlier test's Hover left it
// over Quit, and a click sent after a move of the pointer alone then hit Quit. So the program
// answers a message first (its display events are handled by then), and the move goes with the
// button in one batch, which nothing reported meanwhile can split.
void MouseClick(HWND window)
{
    Send(window, WM_NULL);
    SendInputs({MouseMoveTo(Middle(window)), MouseInput(MOUSEEVENTF_LEFTDOWN), MouseInput(MOUSEEVENTF_LEFTUP)});
}

std::vector<COLORREF> ScreenPixels(const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) throw std::runtime_error("no pixels in an empty rectangle");
    const ui::WindowDC screen(nullptr);
    const platform::UniqueHandle<MemoryDcTraits> copy(CreateCompatibleDC(screen.Get()));
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    const platform::UniqueHandle<platform::GdiObjectTraits<HBITMAP>> bitmap(
        CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!copy.Get() || !bitmap.Get()) Fail("a bitmap for the screen's pixels");
    const ui::SelectedObject selected(copy.Get(), bitmap.Get());
    if (!BitBlt(copy.Get(), 0, 0, width, height, screen.Get(), rect.left, rect.top, SRCCOPY))
        Fail("BitBlt from the screen");
    // The section's pixels are blue, green, red bytes; a COLORREF is red, green, blue.
    const auto* quads = static_cast<const RGBQUAD*>(bits);
    std::vector<COLORREF> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(RGB(quads[i].rgbRed, quads[i].rgbGreen, quads[i].rgbBlue));
    return pixels;
}

} // namespace e2e
