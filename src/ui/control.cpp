#include "control.h"

#include "label_colour.h"
#include "parent_font.h"
#include "window_link.h"

#include "platform/errors.h"

TControl::~TControl()
{
    ui::UnlinkWindow(handle_, *this);
}

void TControl::CreateControl(HWND parent, int id, const char* className, const std::string& text, DWORD style,
                             DWORD exStyle, const ui::Bounds& bounds)
{
    handle_ = CreateWindowExA(exStyle, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                              bounds.top, bounds.width, bounds.height, parent,
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleA(nullptr), nullptr);
    if (!handle_ || !ui::LinkWindow(handle_, *this)) throw Exception(std::string("Cannot create control ") + className);
    ui::UseParentFont(handle_);
}

std::string TControl::Text() const
{
    std::string text(static_cast<std::size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
    text.resize(static_cast<std::size_t>(GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
    return text;
}

void TControl::SetText(const std::string& text)
{
    SetWindowTextA(handle_, text.c_str());
}

bool TControl::Enabled() const
{
    return IsWindowEnabled(handle_) != FALSE;
}

void TControl::SetEnabled(bool enabled)
{
    EnableWindow(handle_, enabled);
}

// The dialog manager's own way, which also moves the default frame and selects an edit box's text.
void TControl::SetFocus()
{
    SendMessageA(GetAncestor(handle_, GA_ROOT), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(handle_), TRUE);
}

void TControl::OnNotify(WORD) {}

TControl* TControl::FromHandle(HWND control)
{
    return dynamic_cast<TControl*>(ui::LinkedObject(control));
}

void TControl::Notify(HWND control, WORD code)
{
    if (TControl* self = FromHandle(control)) self->OnNotify(code);
}

LRESULT TControl::PaintColours(HDC dc)
{
    SetTextColor(dc, ui::SystemLabelTextColour());
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    // The message's documentation allows a system brush here (it is not freed), unlike a class.
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}
