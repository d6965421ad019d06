#include "panel.h"

#include "control.h"
#include "device_context.h"
#include "parent_font.h"

void TPanel::Create(HWND parent, int id, const ui::Bounds& bounds)
{
    CreateHandle({"TPanel"}, "",
                 {parent, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_GROUP, WS_EX_CONTROLPARENT, bounds, id});
    ui::UseParentFont(Handle());
}

LRESULT TPanel::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: return OnPaint();
    case WM_SETFONT: return font_ = reinterpret_cast<HFONT>(wParam), 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(font_);
    case WM_CTLCOLORSTATIC: return TControl::PaintColours(reinterpret_cast<HDC>(wParam));
    default: return TWindow::HandleMessage(message, wParam, lParam);
    }
}

LRESULT TPanel::OnPaint()
{
    const ui::PaintDC paint(Handle());
    RECT edge;
    GetClientRect(Handle(), &edge);
    DrawEdge(paint.Get(), &edge, BDR_RAISEDOUTER, BF_RECT);
    InflateRect(&edge, -1, -1);
    DrawEdge(paint.Get(), &edge, BDR_SUNKENOUTER, BF_RECT);
    return 0;
}
