#pragma once

#include "object.h"

#include <windows.h>

// A window of the program's own class, whose messages go to HandleMessage. Every message is
// dispatched inside an exception barrier: an error escaping a handler goes to the application's
// default error handler and never crosses the system's window procedure.
class TWindow : public TObject {
public:
    TWindow() = default;
    TWindow(const TWindow&) = delete;
    TWindow& operator=(const TWindow&) = delete;
    ~TWindow() override;

    HWND Handle() const noexcept { return handle_; }

    // The TWindow behind one of the program's own windows, or nullptr.
    static TWindow* FromHandle(HWND window);

protected:
    struct Placement {
        HWND parent = nullptr; // the owner, for a top-level window
        DWORD style = 0;
        DWORD exStyle = 0;
        RECT bounds{};
        int id = 0;
    };

    void CreateHandle(const char* className, const char* caption, const Placement& placement);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void RegisterClassOnce(const char* className);

    HWND handle_ = nullptr;
};
