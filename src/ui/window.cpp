#include "window.h"

#include "application.h"
#include "control.h"

#include "platform/errors.h"

#include <exception>
#include <stdexcept>

namespace {

// Marks windows whose user data is a TWindow, so foreign windows are never mistaken for ours.
constexpr char kOwnerProperty[] = "InstPlug.TWindow";

} // namespace

TWindow::~TWindow()
{
    if (handle_) DestroyWindow(handle_);
}

TWindow* TWindow::FromHandle(HWND window)
{
    if (!window || !GetPropA(window, kOwnerProperty)) return nullptr;
    return reinterpret_cast<TWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void TWindow::RegisterClassOnce(const char* className)
{
    WNDCLASSEXA windowClass{};
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoExA(instance, className, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    // Only the application window carries the icon: a dialog frame shows none.
    if (std::string(className) == "TApplication") windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.lpszClassName = className;
    RegisterClassExA(&windowClass);
}

void TWindow::CreateHandle(const char* className, const char* caption, const Placement& placement)
{
    RegisterClassOnce(className);
    const RECT& r = placement.bounds;
    CreateWindowExA(placement.exStyle, className, caption, placement.style, r.left, r.top, r.right - r.left,
                    r.bottom - r.top, placement.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(placement.id)),
                    GetModuleHandleA(nullptr), this);
    if (!handle_) throw Exception(std::string("Cannot create window ") + className);
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return TControl::Notify(reinterpret_cast<HWND>(lParam), HIWORD(wParam)), 0;
    case WM_CTLCOLORSTATIC: return TControl::PaintColours(reinterpret_cast<HDC>(wParam));
    default: return DefaultHandler(message, wParam, lParam);
    }
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->handle_ = window;
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        SetPropA(window, kOwnerProperty, reinterpret_cast<HANDLE>(1));
    }
    TWindow* self = FromHandle(window);
    if (!self) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        RemovePropA(window, kOwnerProperty);
        self->handle_ = nullptr;
        return DefWindowProcA(window, message, wParam, lParam);
    }
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        Application.HandleException(error);
    } catch (...) {
        Application.HandleException(std::runtime_error("Unknown error"));
    }
    return 0;
}
