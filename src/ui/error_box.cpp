#include "error_box.h"

#include "task_windows.h"

namespace ui {

std::string ErrorBoxText(const std::string& message)
{
    // Lead and trail bytes of every double-byte code page lie above '.', so the last byte gives
    // the same answer as the first byte of a last double-byte character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorBox(HWND owner, const std::string& caption, const std::string& message)
{
    // The box disables and enables its owner itself, so the owner must be enabled when it comes.
    const DisabledTaskWindows disabled(owner);
    MessageBoxA(owner, ErrorBoxText(message).c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}

} // namespace ui
