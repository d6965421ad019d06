#pragma once

#include "control.h"

// A push button; a click (mouse, Space, Enter) calls OnClick.
class TButton : public TControl {
public:
    void Create(HWND parent, int id, const std::string& caption, const Bounds& bounds, bool isDefault = false);
    void Click();

    TNotifyEvent OnClick;

private:
    void OnNotify(WORD code) override;
};
