#pragma once

#include <windows.h>

#include <vector>

namespace ui {

// The top-level windows of the calling thread, topmost first.
std::vector<HWND> ThreadWindows();

// The topmost visible, enabled window that the owner owns: while a modal window is up, that is
// the modal window, since every other window of the program is disabled. nullptr if none.
HWND EnabledOwnedWindow(HWND owner);

// While a modal window is up, every other visible window of the program is disabled, so no
// second command can start. The destructor enables them again and reactivates the window given,
// which gets back the focus it had.
class DisabledTaskWindows {
public:
    // The window kept enabled is the modal window, or the owner that a system dialog disables
    // and enables again itself.
    explicit DisabledTaskWindows(HWND keptEnabled, HWND reactivate = GetActiveWindow());
    ~DisabledTaskWindows();
    DisabledTaskWindows(const DisabledTaskWindows&) = delete;
    DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

private:
    HWND reactivate_;
    std::vector<HWND> disabled_;
};

} // namespace ui
