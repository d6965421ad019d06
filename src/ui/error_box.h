#pragma once

#include <windows.h>

#include <string>

namespace ui {

// The text the error box shows for an error message: a "." is appended when the last
// character's code lies above that of "." (for a double-byte character, its first byte).
std::string ErrorBoxText(const std::string& message);

// Shows the message in the system's message box with the error icon and one OK button, with
// every window of the program disabled meanwhile: the owner by the box, the others around it.
void ShowErrorBox(HWND owner, const std::string& caption, const std::string& message);

} // namespace ui
