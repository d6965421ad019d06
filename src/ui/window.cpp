#include "window.h"

#include "control.h"
#include "window_link.h"

#include "platform/errors.h"

#include <stdexcept>
#include <string>

namespace ui {

namespace {

TWindow::ErrorHandler errorHandler = nullptr;

void ReportError(const std::exception& error)
{
    if (errorHandler) errorHandler(error);
}

} // namespace

} // namespace ui

TWindow::~TWindow()
{
    DestroyHandle();
}

void TWindow::DestroyHandle() noexcept
{
    if (handle_) DestroyWindow(handle_);
    // WM_NCDESTROY has unlinked the window; should the window outlive the call, it still loses
    // its object here.
    if (handle_) Unlink();
}

void TWindow::Unlink() noexcept
{
    ui::UnlinkWindow(handle_, *this);
    handle_ = nullptr;
}

void TWindow::Show()
{
    ShowWindow(handle_, SW_SHOW);
}

TWindow* TWindow::FromHandle(HWND window)
{
    return dynamic_cast<TWindow*>(ui::LinkedObject(window));
}

TWindow::ErrorHandler TWindow::SetErrorHandler(ErrorHandler handler) noexcept
{
    const ErrorHandler previous = ui::errorHandler;
    ui::errorHandler = handler;
    return previous;
}

void TWindow::RegisterClassOnce(const WindowClass& windowClass)
{
    WNDCLASSEXA registered{};
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    if (GetClassInfoExA(instance, windowClass.name, &registered)) return;
    registered.cbSize = sizeof registered;
    registered.lpfnWndProc = windowClass.dialog ? WindowProc<DefDlgProcA> : WindowProc<DefWindowProcA>;
    registered.cbWndExtra = windowClass.dialog ? DLGWINDOWEXTRA : 0;
    registered.hInstance = instance;
    registered.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The colour's index plus one, as the class documentation asks: a class must not be registered
    // with a system brush. The system paints with the colour in force, so a new scheme shows too.
    registered.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    if (windowClass.icon) registered.hIcon = LoadIconA(instance, windowClass.icon);
    registered.lpszClassName = windowClass.name;
    if (!RegisterClassExA(&registered) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throw Exception(std::string("Cannot register window class ") + windowClass.name);
    }
}

void TWindow::CreateHandle(const WindowClass& windowClass, const char* caption, const Placement& placement)
{
    RegisterClassOnce(windowClass);
    defaultProc_ = windowClass.dialog ? DefDlgProcA : DefWindowProcA;
    const ui::Bounds& b = placement.bounds;
    // The result is not needed: WindowProc stored the handle at WM_NCCREATE.
    CreateWindowExA(placement.exStyle, windowClass.name, caption, placement.style, b.left, b.top, b.width, b.height,
                    placement.parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(placement.id)),
                    GetModuleHandleA(nullptr), this);
    if (!handle_) throw Exception(std::string("Cannot create window ") + windowClass.name);
}

LRESULT TWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND: return TControl::Notify(reinterpret_cast<HWND>(lParam), HIWORD(wParam)), 0;
    default: return DefaultHandler(message, wParam, lParam);
    }
}

LRESULT TWindow::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return defaultProc_(handle_, message, wParam, lParam);
}

LRESULT TWindow::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    try {
        return HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ui::ReportError(error);
    } catch (...) {
        ui::ReportError(std::runtime_error("Unknown error"));
    }
    return 0;
}

template <TWindow::WindowProcedure DefaultProc>
LRESULT CALLBACK TWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto* self = static_cast<TWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        // Without its link the window could reach no object: creation fails instead.
        if (!ui::LinkWindow(window, *self)) return FALSE;
        self->handle_ = window;
    }
    TWindow* self = FromHandle(window);
    if (!self) return DefaultProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->Unlink();
        return DefaultProc(window, message, wParam, lParam);
    }
    return self->Dispatch(message, wParam, lParam);
}
