#include "task_windows.h"

#include <exception>

namespace ui {

namespace {

struct ThreadWindowList {
    std::vector<HWND> windows;
    std::exception_ptr error;
};

// Nothing may be thrown through the system's enumeration: a failure stops it and is kept.
BOOL CALLBACK AddToList(HWND window, LPARAM list) noexcept
{
    auto& found = *reinterpret_cast<ThreadWindowList*>(list);
    try {
        found.windows.push_back(window);
        return TRUE;
    } catch (...) {
        found.error = std::current_exception();
        return FALSE;
    }
}

} // namespace

std::vector<HWND> ThreadWindows()
{
    ThreadWindowList found;
    EnumThreadWindows(GetCurrentThreadId(), AddToList, reinterpret_cast<LPARAM>(&found));
    if (found.error) std::rethrow_exception(found.error);
    return std::move(found.windows);
}

HWND EnabledOwnedWindow(HWND owner)
{
    for (HWND window : ThreadWindows()) {
        if (GetWindow(window, GW_OWNER) == owner && IsWindowVisible(window) && IsWindowEnabled(window)) return window;
    }
    return nullptr;
}

// The list is complete before the first window is disabled, so a failure leaves none disabled.
DisabledTaskWindows::DisabledTaskWindows(HWND keptEnabled, HWND reactivate) : reactivate_(reactivate)
{
    for (HWND window : ThreadWindows()) {
        if (window != keptEnabled && IsWindowVisible(window) && IsWindowEnabled(window)) disabled_.push_back(window);
    }
    for (HWND window : disabled_) EnableWindow(window, FALSE);
}

DisabledTaskWindows::~DisabledTaskWindows()
{
    for (HWND window : disabled_) {
        if (IsWindow(window)) EnableWindow(window, TRUE);
    }
    if (reactivate_ && IsWindow(reactivate_)) SetActiveWindow(reactivate_);
}

} // namespace ui
