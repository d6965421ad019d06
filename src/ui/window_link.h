#pragma once

#include "object.h"

#include <windows.h>

namespace ui {

// The one link from a window to the object that speaks for it: a property of the window that
// holds the object's address. The program's own windows are linked from WM_NCCREATE until
// WM_NCDESTROY, the system's controls (whose user data is not ours) from their creation until
// their object goes. A message for a window with no link reaches no object.

// False when the system could not store the link.
bool LinkWindow(HWND window, TObject& object) noexcept;
// Removes the link only while it still names this object.
void UnlinkWindow(HWND window, const TObject& object) noexcept;
// The object linked to the window, or nullptr.
TObject* LinkedObject(HWND window) noexcept;

} // namespace ui
