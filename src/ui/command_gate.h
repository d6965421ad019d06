#pragma once

#include "object.h"

// One command of a window at a time. While a command runs, its message dialogs and its waits still
// handle messages, and another program can click a control the user cannot reach (an accessibility
// tool sends BM_CLICK); a command that such a message would start inside the running one is refused.
class TCommandGate {
public:
    // The event that runs the handler as a command of this gate: not at all while one runs.
    TNotifyEvent Guard(TNotifyEvent handler);

private:
    bool running_ = false;
};
