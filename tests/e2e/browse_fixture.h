#pragma once

// Browsing for the host program through the system's file-open dialog of the real InstPlug.exe:
// what the browse tests and the planted-DLL test share.
#include "setup_window_fixture.h"

#include <string>

// Control IDs of the system's Explorer-style file-open dialog.
inline constexpr int kFileNameField = 0x47C;
inline constexpr int kFileTypeList = 0x470;

class Browse : public SetupWindow {
protected:
    // Clicks Browse... and waits for the file-open dialog.
    HWND OpenDialog()
    {
        Click(Item(kBrowse));
        return program_->WaitForWindow(kBoxClass, kOpenDialogTitle);
    }
    // Types the name into the dialog's file-name field and confirms it.
    static void Choose(HWND dialog, const std::string& name)
    {
        SetText(FileNameField(dialog), name);
        Click(Button(dialog, IDOK));
    }
    static void Cancel(HWND dialog)
    {
        Click(Button(dialog, IDCANCEL));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }
    // A button of the dialog itself: its file list also carries the ID 1, deeper down.
    static HWND Button(HWND dialog, int id)
    {
        const HWND button = GetDlgItem(dialog, id);
        if (!button) throw std::runtime_error("the file-open dialog has no button " + std::to_string(id));
        return button;
    }
    static HWND FileNameField(HWND dialog)
    {
        // The field is an edit box inside a combo box inside the dialog.
        HWND edit = FindWindowExA(FindWindowExA(Control(dialog, kFileNameField), nullptr, "ComboBox", nullptr),
                                  nullptr, "Edit", nullptr);
        return edit ? edit : Control(dialog, kFileNameField);
    }
    void ExpectPathBoxAfterDialog(HWND dialog, const std::string& expected)
    {
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(Item(kBrowse)); }));
        EXPECT_TRUE(WaitUntil([&] { return Text(Item(kPathBox)) == expected; })) << Text(Item(kPathBox));
    }
};
