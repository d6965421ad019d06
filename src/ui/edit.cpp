#include "edit.h"

void TEdit::Create(HWND parent, int id, const Bounds& bounds)
{
    CreateControl(parent, id, "Edit", "", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, bounds);
    // The system's default of 30,000 characters would cut a pasted text short.
    SendMessageA(Handle(), EM_SETLIMITTEXT, 0, 0);
}
