#pragma once

#include "control.h"

// A push button; a click (mouse, Space, Enter) calls OnClick.
class TButton : public TControl {
public:
    // The form's default button gets its frame from the form (TForm::SetDefaultButton).
    void Create(HWND parent, int id, const std::string& caption, const ui::Bounds& bounds, TGroup group);
    void Click();

    TNotifyEvent OnClick;

private:
    void OnNotify(WORD code) override;
};
