#include "error_box.h"

#include "application.h"
#include "task_windows.h"

#include <windows.h>

std::string ErrorBoxText(const std::string& message)
{
    // Lead and trail bytes of every double-byte code page lie above '.', so the last byte gives
    // the same answer as the first byte of a last double-byte character.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

void ShowErrorBox(const std::string& message)
{
    const DisabledTaskWindows disabled(nullptr);
    MessageBoxA(Application.Handle(), ErrorBoxText(message).c_str(), Application.Title().c_str(),
                MB_ICONERROR | MB_OK);
}
