#pragma once

#include "platform/unique_handle.h"

#include <windows.h>

// The font of the forms the window tests build: the setup window's height, a font every prefix has.
inline platform::FontHandle CreateTestFont()
{
    return platform::FontHandle(CreateFontA(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                            DEFAULT_PITCH | FF_DONTCARE, "Tahoma"));
}
