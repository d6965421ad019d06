#include "window_link.h"

namespace ui {

namespace {

constexpr char kObjectProperty[] = "InstPlug.Object";

} // namespace

bool LinkWindow(HWND window, TObject& object) noexcept
{
    return SetPropA(window, kObjectProperty, &object) != FALSE;
}

void UnlinkWindow(HWND window, const TObject& object) noexcept
{
    if (LinkedObject(window) == &object) RemovePropA(window, kObjectProperty);
}

TObject* LinkedObject(HWND window) noexcept
{
    return window ? static_cast<TObject*>(GetPropA(window, kObjectProperty)) : nullptr;
}

} // namespace ui
