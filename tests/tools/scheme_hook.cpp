// A message hook that a test places on the setup program's thread, so that the system colours
// change inside that program. Wine keeps each process's colours to itself: a change made in the
// test process reaches the program's windows as WM_SYSCOLORCHANGE, but not its GetSysColor.
// The test sends the registered message "InstPlug.SetSysColor" to a window of the program with
// the colour index in wParam and the colour in lParam; the send returns once the colour is set.
#include <windows.h>

extern "C" __declspec(dllexport) LRESULT CALLBACK SchemeHook(int code, WPARAM sentByOtherThread, LPARAM message)
{
    static const UINT setSysColor = RegisterWindowMessageA("InstPlug.SetSysColor");
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(message);
    if (code == HC_ACTION && m->message == setSysColor) {
        const int index = static_cast<int>(m->wParam);
        const auto colour = static_cast<COLORREF>(m->lParam);
        SetSysColors(1, &index, &colour);
    }
    return CallNextHookEx(nullptr, code, sentByOtherThread, message);
}
