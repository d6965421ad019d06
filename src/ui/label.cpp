#include "label.h"

#include "device_context.h"

void TLabel::CreateAutoSize(HWND parent, int id, const std::string& text, int left, int top)
{
    CreateControl(parent, id, "Static", text, WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, {left, top, 0, 0});
    const auto font = reinterpret_cast<HFONT>(SendMessageA(Handle(), WM_GETFONT, 0, 0));
    const SIZE size = ui::TextSize(font, text, 0, DT_SINGLELINE | DT_NOPREFIX);
    SetWindowPos(Handle(), nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TLabel::CreateWrapped(HWND parent, int id, const std::string& text, const ui::Bounds& bounds)
{
    CreateControl(parent, id, "Static", text, WS_GROUP | SS_LEFT | SS_NOPREFIX, 0, bounds);
}
