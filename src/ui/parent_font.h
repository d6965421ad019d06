#pragma once

#include <windows.h>

namespace ui {

// Gives a child window its parent's font, as the controls of a dialog share the dialog's.
inline void UseParentFont(HWND child)
{
    SendMessageA(child, WM_SETFONT, static_cast<WPARAM>(SendMessageA(GetParent(child), WM_GETFONT, 0, 0)), FALSE);
}

} // namespace ui
