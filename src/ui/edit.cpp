#include "edit.h"

void TEdit::Create(HWND parent, int id, const ui::Bounds& bounds, TGroup group)
{
    CreateControl(parent, id, "Edit", "", WS_TABSTOP | GroupStyle(group) | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds);
    // The system's default of 30,000 characters would cut a pasted text short.
    SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
}

void TEdit::OnNotify(WORD code)
{
    if (code != EN_SETFOCUS) return;
    // The dialog manager moves the default frame back to the default button when the focus moves
    // by key, but not on a click into an edit box (measured under Wine): naming the default button
    // again makes it move the frame.
    const HWND form = GetAncestor(Handle(), GA_ROOT);
    const LRESULT defaultId = SendMessageA(form, DM_GETDEFID, 0, 0);
    if (HIWORD(defaultId) == DC_HASDEFID) SendMessageA(form, DM_SETDEFID, LOWORD(defaultId), 0);
}
