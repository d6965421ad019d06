#include "task_windows.h"

DisabledTaskWindows::DisabledTaskWindows(HWND modalWindow)
    : modalWindow_(modalWindow), previouslyActive_(GetActiveWindow())
{
    EnumThreadWindows(GetCurrentThreadId(), DisableOne, reinterpret_cast<LPARAM>(this));
}

DisabledTaskWindows::~DisabledTaskWindows()
{
    for (HWND window : disabled_) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (previouslyActive_ && IsWindow(previouslyActive_)) SetActiveWindow(previouslyActive_);
}

BOOL CALLBACK DisabledTaskWindows::DisableOne(HWND window, LPARAM self)
{
    auto& disabler = *reinterpret_cast<DisabledTaskWindows*>(self);
    if (window != disabler.modalWindow_ && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        disabler.disabled_.push_back(window);
    }
    return TRUE;
}
