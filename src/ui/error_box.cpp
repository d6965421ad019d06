#include "error_box.h"

#include "task_windows.h"

std::string ErrorBoxText(const std::string& message)
{
    // Lead and trail bytes of every double-byte code page lie above '.', so the last byte gives
    // the same answer as the first byte of a last double-byte character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorBox(HWND owner, const std::string& caption, const std::string& message)
{
    const DisabledTaskWindows disabled(nullptr);
    MessageBoxA(owner, ErrorBoxText(message).c_str(), caption.c_str(), MB_ICONERROR | MB_OK);
}
