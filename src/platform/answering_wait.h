#pragma once

#include <windows.h>

// Waits for a kernel object on a thread that owns windows without letting them stop answering:
// messages other threads and processes send are answered and the windows are repainted meanwhile,
// but no input and no posted message is taken from the queue, so no click or key acts before the
// wait ends. Yields what WaitForSingleObject would: WAIT_OBJECT_0, WAIT_ABANDONED, WAIT_TIMEOUT or
// WAIT_FAILED.
DWORD WaitAnswering(HANDLE object, DWORD timeoutMs);
