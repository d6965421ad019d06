#pragma once

#include "bounds.h"
#include "object.h"

#include <windows.h>

#include <exception>

// A window of the program's own class, whose messages go to HandleMessage. Every message is
// dispatched inside an exception barrier: an error escaping a handler goes to the installed
// error handler and never crosses the system's window procedure.
class TWindow : public TObject {
public:
    // Receives every error that escapes a message handler; the application installs its default
    // error handler here. Without one, the error is dropped at the barrier.
    using ErrorHandler = void (*)(const std::exception& error);

    TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    ~TWindow() override;

    HWND Handle() const noexcept { return handle_; }

    // Shows the window; a form also places and activates it.
    virtual void Show();
    // A dialog window: the system's dialog manager runs its keys, focus and default button.
    bool IsDialog() const noexcept { return defaultProc_ == DefDlgProcA; }

    // The TWindow behind one of the program's own windows, or nullptr.
    static TWindow* FromHandle(HWND window);
    // Returns the handler it replaces.
    static ErrorHandler SetErrorHandler(ErrorHandler handler) noexcept;

protected:
    // What the program's window class of a name is registered with. The icon (a resource name)
    // shows where the frame has room for one. A dialog class reserves the dialog manager's bytes
    // and hands every message its window does not handle to DefDlgProcA.
    struct WindowClass {
        const char* name = nullptr;
        const char* icon = nullptr;
        bool dialog = false;
    };

    struct Placement {
        HWND parent = nullptr; // the owner, for a top-level window
        DWORD style = 0;
        DWORD exStyle = 0;
        ui::Bounds bounds{};
        int id = 0;
    };

    void CreateHandle(const WindowClass& windowClass, const char* caption, const Placement& placement);
    // Destroys the window and its children now. A class whose members the window uses calls it
    // in its own destructor, so that nothing it deletes can still be reached from the window.
    void DestroyHandle() noexcept;
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

private:
    using WindowProcedure = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

    template <WindowProcedure DefaultProc>
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void RegisterClassOnce(const WindowClass& windowClass);

    LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    void Unlink() noexcept;

    HWND handle_ = nullptr;
    WindowProcedure defaultProc_ = DefWindowProcA;
};
