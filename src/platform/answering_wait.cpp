#include "answering_wait.h"

namespace {

// Windows marks a window "Not Responding" after 5 s without reading messages; each slice stays far
// below that even if no message wakes the wait.
constexpr DWORD kSliceMs = 100;

// Answers the sent messages (PeekMessage delivers them itself) and handles the paint requests.
void AnswerPending()
{
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageA(&message);
}

} // namespace

DWORD WaitAnswering(HANDLE object, DWORD timeoutMs)
{
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        const ULONGLONG elapsed = GetTickCount64() - start;
        const DWORD left = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
        const DWORD slice = left < kSliceMs ? left : kSliceMs;
        const DWORD woken =
            MsgWaitForMultipleObjectsEx(1, &object, slice, QS_SENDMESSAGE | QS_PAINT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0 || woken == WAIT_ABANDONED_0 || woken == WAIT_FAILED) return woken;
        if (woken == WAIT_TIMEOUT && left == 0) return WAIT_TIMEOUT;
        AnswerPending();
    }
}
