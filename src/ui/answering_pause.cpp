#include "answering_pause.h"

#include <windows.h>

namespace ui {

namespace {

// Answers the sent messages (PeekMessage delivers them itself) and handles the paint requests.
void AnswerPending()
{
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&message);
}

} // namespace

void PauseAnswering(unsigned long milliseconds)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_SENDMESSAGE | QS_PAINT,
                                    MWMO_INPUTAVAILABLE);
        AnswerPending();
    }
}

} // namespace ui
