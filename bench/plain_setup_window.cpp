// The setup window made with plain Win32 calls and none of the program's own layer: the same
// manifest and icon, Common Controls 6, application window, dialog frame, font, controls, texts,
// tooltips and activation, with fixed sizes instead of measured ones. What showing this window
// costs any program; the program's start-up is measured against it.
#include "user_texts.h"

#include <windows.h>
#include <commctrl.h>

namespace {

LRESULT CALLBACK AppProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CTLCOLORSTATIC:
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNTEXT));
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefDlgProcA(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK PanelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CTLCOLORSTATIC) return SendMessageA(GetParent(window), message, wParam, lParam);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        const HDC dc = BeginPaint(window, &paint);
        RECT edge;
        GetClientRect(window, &edge);
        DrawEdge(dc, &edge, BDR_RAISEDOUTER, BF_RECT);
        InflateRect(&edge, -1, -1);
        DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
        EndPaint(window, &paint);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc, int extra, HINSTANCE instance)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extra;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
}

HWND Control(HWND parent, int id, const char* className, const char* text, DWORD style, DWORD exStyle, int x, int y,
             int width, int height, HFONT font)
{
    const HWND control = CreateWindowExA(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height,
                                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                         GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

void AddHint(HWND tips, HWND control, const char* text)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<char*>(text);
    SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void LoadCommonControls()
{
    const HMODULE commonControls = LoadLibraryA("comctl32.dll");
    const INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    reinterpret_cast<decltype(&InitCommonControlsEx)>(
        reinterpret_cast<void*>(GetProcAddress(commonControls, "InitCommonControlsEx")))(&controls);
}

HWND CreateApplicationWindow(HINSTANCE instance)
{
    const HWND app = CreateWindowExA(0, "PlainApplication", kApplicationTitle,
                                     WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                     GetSystemMetrics(SM_CXSCREEN) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                                     nullptr, nullptr, instance, nullptr);
    ShowWindow(app, SW_SHOWNOACTIVATE);
    return app;
}

HWND CreateForm(HWND app, HINSTANCE instance)
{
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, 515, 146};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    return CreateWindowExA(exStyle, "PlainForm", kSetupCaption, style, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                           (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, app, nullptr, instance,
                           nullptr);
}

void CreateControls(HWND form, HFONT font)
{
    const HWND panel = Control(form, 1, "PlainPanel", "", WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT, 9, 9, 497, 102, font);
    Control(panel, 2, "Static", kLocationPrompt, SS_LEFT | SS_NOPREFIX, 0, 13, 19, 260, 13, font);
    Control(panel, 3, "Edit", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 13, 33, 385, 21, font);
    Control(panel, 4, "Button", kBrowseCaption, WS_TABSTOP | BS_PUSHBUTTON, 0, 401, 31, 73, 25, font);
    Control(panel, 5, "Static", kDisclaimer, SS_LEFT | SS_NOPREFIX, 0, 13, 61, 469, 31, font);
    const HWND install =
        Control(form, 6, "Button", kInstallCaption, WS_TABSTOP | BS_PUSHBUTTON, 0, 383, 118, 71, 23, font);
    const HWND quit = Control(form, 7, "Button", kQuitCaption, WS_TABSTOP | BS_PUSHBUTTON, 0, 459, 118, 47, 23, font);
    Control(form, 8, "Static", kCopyright, SS_LEFT | SS_NOPREFIX, 0, 9, 115, 140, 13, font);
    const HWND tips = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    AddHint(tips, install, kInstallHint);
    AddHint(tips, quit, kQuitHint);
    SendMessageA(form, DM_SETDEFID, 6, 0);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    LoadCommonControls();
    Register("PlainApplication", AppProc, 0, instance);
    Register("PlainForm", FormProc, DLGWINDOWEXTRA, instance);
    Register("PlainPanel", PanelProc, 0, instance);
    const HWND form = CreateForm(CreateApplicationWindow(instance), instance);
    const HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    CreateControls(form, font);
    ShowWindow(form, SW_SHOW);
    SetForegroundWindow(form);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(form, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
