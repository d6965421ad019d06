#pragma once

#include <windows.h>

#include <string>

namespace ui {

// A window's device context, released when the object goes.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~WindowDC() { ReleaseDC(window_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC Get() const noexcept { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// Painting a window in answer to WM_PAINT, ended when the object goes.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window), dc_(BeginPaint(window, &paint_)) {}
    ~PaintDC() { EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC Get() const noexcept { return dc_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

// A GDI object selected into a device context until the object goes.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~SelectedObject() { SelectObject(dc_, previous_); }
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// The size a text takes in a font, as DrawText would lay it out with the given flags.
inline SIZE TextSize(HFONT font, const std::string& text, int maxWidth, UINT flags)
{
    WindowDC screen(nullptr);
    SelectedObject selected(screen.Get(), font);
    RECT bounds{0, 0, maxWidth, 0};
    DrawTextA(screen.Get(), text.c_str(), static_cast<int>(text.size()), &bounds, flags | DT_CALCRECT);
    return {bounds.right, bounds.bottom};
}

} // namespace ui
