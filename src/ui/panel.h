#pragma once

#include "window.h"

// A flat container with a raised outer and a lowered inner bevel, one pixel each. Tab and the
// arrow keys move through its controls as if they were the form's own; it is a group of its own.
class TPanel : public TWindow {
public:
    void Create(HWND parent, int id, const ui::Bounds& bounds);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnPaint();

    HFONT font_ = nullptr; // the form's, which owns it
};
