#pragma once

#include "object.h"
#include "platform/system_library.h"

#include <windows.h>

#include <string>

enum TOpenOption : unsigned {
    ofReadOnly = 1u << 0,
    ofHideReadOnly = 1u << 1,
    ofPathMustExist = 1u << 2,
    ofFileMustExist = 1u << 3,
};

// The system's file-open dialog, owned by the application window and placed centred from left
// to right and a third of the way down the screen.
class TOpenDialog : public TObject {
public:
    std::string Title;
    // "description|pattern" pairs.
    std::string Filter;
    int FilterIndex = 1;
    // Shown in the dialog's file-name field; after a confirmed choice, that file's full path.
    std::string FileName;
    std::string DefaultExt;
    unsigned Options = 0;

    // Shows the dialog with every other window of the program disabled; true when the user confirmed
    // a file. Cancel, close and a failure of the dialog all yield false and change nothing; only a
    // comdlg32.dll that cannot be loaded raises an Exception.
    bool Execute();

    // The dialog flags for the options; the hook and the Explorer style are always on.
    static DWORD FlagsFor(unsigned options);
    // The filter as the system wants it: each part ended by a zero byte, then one more.
    static std::string SystemFilter(const std::string& filter);

private:
    static UINT_PTR CALLBACK PlaceOnInit(HWND hookWindow, UINT message, WPARAM wParam, LPARAM lParam);

    // Loaded at the first Execute and kept while the dialog object lives.
    platform::SystemLibrary commonDialogs_;
};
