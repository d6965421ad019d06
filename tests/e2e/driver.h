#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Drives another program's windows from outside, as a user would. The test and the program share
// the Wine prefix and the X display, so window handles are valid in both and the system carries
// messages across the process boundary. Every wait is bounded; a failed call throws
// std::runtime_error, which fails the test with its description.
namespace e2e {

using namespace std::chrono_literals;

// How long any wait lasts before the test gives up: generous, since it only bounds a failure.
constexpr std::chrono::milliseconds kPatience = 10s;

// Polls the condition until it holds or the patience is spent; says whether it held.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds patience = kPatience);

// A started program; ended by force at the end of the object's life if it is still running.
class Program {
public:
    // Starts the exe. It inherits the test's current folder, deliberately not its own, so a
    // program that finds its files through a relative path fails as it would from a shortcut.
    explicit Program(const std::string& exePath);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Running() const;
    // The system's id of the process, for reading its resource use from outside.
    DWORD Id() const noexcept { return id_; }
    // The exit code, or nothing when the program still runs after the patience.
    std::optional<DWORD> WaitForExit(std::chrono::milliseconds patience = kPatience) const;

    // A top-level window of this program with that class name and caption (any caption when
    // empty), nullptr when there is none. Only visible windows count unless visibleOnly is false.
    HWND TopWindow(const std::string& className, const std::string& caption = {}, bool visibleOnly = true) const;
    // All such windows, in the system's order.
    std::vector<HWND> TopWindows(const std::string& className, const std::string& caption = {},
                                 bool visibleOnly = true) const;
    // The first of them, waiting for it to turn up; throws when it does not.
    HWND WaitForWindow(const std::string& className, const std::string& caption = {},
                       bool visibleOnly = true) const;

private:
    platform::KernelHandle process_;
    DWORD id_ = 0;
};

// The descendant (at any depth) of the window with that control ID; throws when there is none.
HWND Control(HWND window, int id);

std::string ClassName(HWND window);
// Sends a message that carries no pointer, and returns the answer; throws when none comes.
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// The window's text through WM_GETTEXT, which the system copies across processes.
std::string Text(HWND window);
void SetText(HWND window, const std::string& text);

// The window that has the keyboard focus in the GUI thread owning this window, or nullptr.
HWND FocusedControl(HWND anyWindowOfTheThread);
// The window's rectangle in the client coordinates of another window (its form, say).
RECT RectIn(HWND window, HWND reference);

// Posted, so that they arrive through the program's message loop like real input.
void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
void Click(HWND button);
// Moves the mouse pointer to the middle of the window, as a user about to click it would.
void Hover(HWND window);
// Key down and key up; the program's own TranslateMessage makes the character, as for a real key.
void Press(HWND target, WORD virtualKey);
// The same with Alt held, as the system sends it (WM_SYSKEYDOWN, WM_SYSKEYUP).
void PressWithAlt(HWND target, WORD virtualKey);
// One WM_CHAR per character, as typing them would produce.
void Type(HWND target, const std::string& text);

// Real input, as from the keyboard and the mouse: it goes to the foreground window and there to
// whichever control has the focus, so it shows where a user's keys would land.
void KeyStroke(WORD virtualKey, bool withShift = false);
// The key pressed and released while the modifier key (VK_CONTROL, VK_SHIFT, VK_MENU) is held down.
void KeyChord(WORD modifier, WORD virtualKey);
// Lower-case letters, digits and '.' only, each as its key.
void TypeKeys(const std::string& text);
// Moves the pointer to the middle of the window and presses and releases the left button there.
void MouseClick(HWND window);

// The colours shown on the screen inside the rectangle (screen coordinates), row by row.
std::vector<COLORREF> ScreenPixels(const RECT& rect);

} // namespace e2e
