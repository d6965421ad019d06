#pragma once

#include "control.h"

// A control disabled (greyed) for as long as the object lives, however the scope is left. A
// disabled control loses the focus, and the dialog manager gives it back to none that is still
// disabled when the window is activated again: one that had the focus gets it back as it is enabled.
class TControlDisabled {
public:
    explicit TControlDisabled(TControl& control);
    ~TControlDisabled();
    TControlDisabled(const TControlDisabled&) = delete;
    TControlDisabled& operator=(const TControlDisabled&) = delete;

private:
    TControl& control_;
    bool hadFocus_;
};
