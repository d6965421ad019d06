#pragma once

#include "control.h"

// A text in a Static control, so screen readers can read it. It is a group of its own, as in the
// system's dialog templates, so the arrow keys never move the focus onto it.
class TLabel : public TControl {
public:
    // A label sized to its one line of text.
    void CreateAutoSize(HWND parent, int id, const std::string& text, int left, int top);
    // A label of fixed size whose text wraps at word boundaries.
    void CreateWrapped(HWND parent, int id, const std::string& text, const ui::Bounds& bounds);
};
