#include "tooltips.h"

#include "platform/errors.h"

#include <commctrl.h>

void TTooltips::Create(HWND owner)
{
    handle_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    if (!handle_) throw Exception("Cannot create tooltips");
    SendMessageA(handle_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
    SendMessageA(handle_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
    SendMessageA(handle_, TTM_SETDELAYTIME, TTDT_RESHOW, 50);
}

void TTooltips::Add(const TControl& control, const std::string& hint)
{
    TOOLINFOA tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = GetParent(control.Handle());
    tool.uId = reinterpret_cast<UINT_PTR>(control.Handle());
    tool.lpszText = const_cast<char*>(hint.c_str());
    SendMessageA(handle_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
