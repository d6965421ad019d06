#include "open_dialog.h"

#include "application.h"
#include "screen.h"
#include "task_windows.h"

#include <commdlg.h>

namespace ui {

namespace {

// The file name buffer holds 259 characters and the closing zero.
constexpr std::size_t kFileNameBufferSize = MAX_PATH;

} // namespace

} // namespace ui

DWORD TOpenDialog::FlagsFor(unsigned options)
{
    DWORD flags = OFN_ENABLEHOOK | OFN_EXPLORER;
    if (options & ofReadOnly) flags |= OFN_READONLY;
    if (options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
    if (options & ofPathMustExist) flags |= OFN_PATHMUSTEXIST;
    if (options & ofFileMustExist) flags |= OFN_FILEMUSTEXIST;
    return flags;
}

std::string TOpenDialog::SystemFilter(const std::string& filter)
{
    std::string parts = filter;
    for (char& c : parts) {
        if (c == '|') c = '\0';
    }
    return parts + std::string(2, '\0');
}

bool TOpenDialog::Execute()
{
    std::string fileName = FileName.substr(0, ui::kFileNameBufferSize - 1);
    fileName.resize(ui::kFileNameBufferSize, '\0');
    const std::string filter = SystemFilter(Filter);

    OPENFILENAMEA dialog{};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Application.Handle();
    dialog.lpstrFilter = filter.c_str();
    dialog.nFilterIndex = static_cast<DWORD>(FilterIndex);
    dialog.lpstrFile = fileName.data();
    dialog.nMaxFile = static_cast<DWORD>(fileName.size());
    dialog.lpstrTitle = Title.c_str();
    dialog.lpstrDefExt = DefaultExt.c_str();
    dialog.Flags = FlagsFor(Options);
    dialog.lpfnHook = PlaceOnInit;

    if (!commonDialogs_) commonDialogs_ = platform::SystemLibrary::FromSystem32("comdlg32.dll");
    const auto getOpenFileName = commonDialogs_.Function<decltype(GetOpenFileNameA)>("GetOpenFileNameA");
    // The dialog disables and enables its owner itself; the program's other windows stay disabled
    // until it has gone, and the setup window is then active again.
    const ui::DisabledTaskWindows disabled(dialog.hwndOwner);
    if (!getOpenFileName(&dialog)) return false;
    // The buffer's size, cut at the path's closing zero.
    FileName = fileName.c_str();
    return true;
}

UINT_PTR CALLBACK TOpenDialog::PlaceOnInit(HWND hookWindow, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_NOTIFY || reinterpret_cast<NMHDR*>(lParam)->code != CDN_INITDONE) return 0;
    // The hook sits in a child of the Explorer-style dialog; the dialog is its parent.
    Screen.PlaceCentred(GetParent(hookWindow), 3);
    return 0;
}
