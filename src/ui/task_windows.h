#pragma once

#include <windows.h>

#include <vector>

// The top-level windows of the calling thread, topmost first.
std::vector<HWND> ThreadWindows();

// While a modal window is up, every other visible window of the program is disabled, so no
// second command can start. The destructor enables them again and reactivates the window that
// was active before.
class DisabledTaskWindows {
public:
    explicit DisabledTaskWindows(HWND modalWindow);
    ~DisabledTaskWindows();
    DisabledTaskWindows(const DisabledTaskWindows&) = delete;
    DisabledTaskWindows& operator=(const DisabledTaskWindows&) = delete;

private:
    HWND previouslyActive_;
    std::vector<HWND> disabled_;
};
