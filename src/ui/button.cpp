#include "button.h"

void TButton::Create(HWND parent, int id, const std::string& caption, const ui::Bounds& bounds, TGroup group)
{
    CreateControl(parent, id, "Button", caption, WS_TABSTOP | GroupStyle(group) | BS_PUSHBUTTON, 0, bounds);
}

void TButton::Click()
{
    if (OnClick && Enabled()) OnClick(this);
}

void TButton::OnNotify(WORD code)
{
    if (code == BN_CLICKED) Click();
}
