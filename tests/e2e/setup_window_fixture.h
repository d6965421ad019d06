#pragma once

// What every end-to-end test of the setup window shares: the real InstPlug.exe started from a
// temporary setup folder with the plugin files beside it, a temporary host folder, and the names
// by which the tests know the program's windows.
#include "driver.h"

#include "setup_window/control_ids.h"
#include "support/profile.h"
#include "ui/message_dialog.h"
#include "support/temp_folder.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

using namespace e2e;

// Wine shows the Linux root as drive Z:.
inline std::string WinePath(std::string unixPath)
{
    std::replace(unixPath.begin(), unixPath.end(), '/', '\\');
    return "Z:" + unixPath;
}

inline const std::string kProgramExe = WinePath(INSTPLUG_EXE);
inline const std::string kPayloadFolder = WinePath(PAYLOAD_DIR) + "\\";
inline const std::vector<std::string> kAllPluginFiles(std::begin(kPluginFiles), std::end(kPluginFiles));

// The classes and captions by which the tests know the program's windows.
inline const std::string kSetupClass = "TMainForm";
inline const std::string kDialogClass = "TMessageForm";
inline const std::string kBoxClass = "#32770";
// The application title: the caption of the application window and of every dialog.
inline const std::string kTitle = kApplicationTitle;
inline const std::string kInstalled = kInstalledMessage;
inline const std::string kWrongLocation = kWrongLocationMessage;

// Control IDs of the setup window and of the message dialog's text, as the program defines them,
// and the one the system gives a message box's text.
inline constexpr int kPanel = Panel1Id;
inline constexpr int kPathBox = ZorvellaFileEditId;
inline constexpr int kBrowse = BrowseBtnId;
inline constexpr int kInstall = InstallBtnId;
inline constexpr int kQuit = Button1Id;
inline constexpr int kLabel1 = Label1Id;
inline constexpr int kLabel3 = Label3Id;
inline constexpr int kLabel5 = Label5Id;
inline constexpr int kMessageText = ui::kMessageTextId;
inline constexpr int kBoxText = 0xFFFF;

inline void CopyInto(const std::string& source, const std::string& target)
{
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + source + " to " + target);
}

inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

inline void ExpectCentredOnScreen(HWND window)
{
    RECT outer{};
    ASSERT_TRUE(GetWindowRect(window, &outer));
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - Width(outer)) / 2);
    EXPECT_EQ(outer.top, std::max(0, (GetSystemMetrics(SM_CYSCREEN) - Height(outer)) / 2));
}

// Presses Tab where the focus is and says whether the focus then reaches the expected control.
inline bool TabReaches(HWND setup, HWND expected)
{
    Press(FocusedControl(setup), VK_TAB);
    return WaitUntil([&] { return FocusedControl(setup) == expected; });
}

// The focused control inside the dialog, once the dialog has taken the focus; nullptr if never.
inline HWND FocusIn(HWND dialog)
{
    HWND focus = nullptr;
    WaitUntil([&] {
        focus = FocusedControl(dialog);
        return focus && (focus == dialog || IsChild(dialog, focus));
    });
    return focus && (focus == dialog || IsChild(dialog, focus)) ? focus : nullptr;
}


// Names a table row in test output and in the test names CTest discovers (found by argument-
// dependent lookup, so beside the row types in the global namespace).
template <typename Case>
    requires requires(const Case& c) { c.name; }
inline void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class SetupWindow : public testing::Test {
protected:
    // Puts InstPlug.exe and the given plugin files into the folder, starts it from there and waits
    // until the setup window is up and holds the focus.
    void Start(const std::string& folder, const std::vector<std::string>& pluginFiles = kAllPluginFiles)
    {
        CopyInto(kProgramExe, folder + "InstPlug.exe");
        for (const std::string& name : pluginFiles) CopyInto(kPayloadFolder + name, folder + name);
        WriteFileBytes(HostExe(), "MZ stand-in for the host program");
        program_.emplace(folder + "InstPlug.exe");
        setup_ = program_->WaitForWindow(kSetupClass, kSetupCaption);
        app_ = program_->WaitForWindow("TApplication", kTitle, false);
        if (!WaitUntil([&] { return FocusedControl(setup_) != nullptr; }))
            throw std::runtime_error("the setup window never took the focus");
    }
    void Start() { Start(setupFolder_.Path()); }

    HWND Item(int id) const { return Control(setup_, id); }
    std::string HostExe() const { return host_ / "zorvella.exe"; }

    void ClickInstall(const std::string& hostPath)
    {
        SetText(Item(kPathBox), hostPath);
        Click(Item(kInstall));
    }

    // Clicks OK in the dialog and waits for the dialog to go.
    static void Dismiss(HWND dialog)
    {
        Click(Control(dialog, IDOK));
        EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog); }));
    }

    // After a failed install: the program runs on, ready for another try.
    void ExpectReadyAgain() const
    {
        EXPECT_TRUE(program_->Running());
        EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(setup_) && IsWindowEnabled(Item(kInstall)); }));
    }

    // The success message, and OK on it ends the program with status 0 and the plugin installed.
    void ExpectSuccessThenExit() const
    {
        const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
        EXPECT_EQ(Text(Control(message, kMessageText)), kInstalled);
        Dismiss(message);
        EXPECT_EQ(program_->WaitForExit(), DWORD{0});
        ExpectInstalled();
    }

    void ExpectInstalled() const
    {
        for (const std::string& name : kAllPluginFiles)
            EXPECT_TRUE(ReadFileBytes(host_ / ("plugins\\" + name)) == ReadFileBytes(kPayloadFolder + name)) << name;
        const std::string ini = host_ / kRegisterFile;
        EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin1_name"), kPluginName);
        EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin1_exe"), host_ / "plugins\\" + kPluginFiles[0]);
        EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin1_type"), kPluginType);
    }

    TempFolder setupFolder_;
    TempFolder host_;
    // Declared after the folders, so the program has ended before they are removed.
    std::optional<Program> program_;
    HWND app_ = nullptr;
    HWND setup_ = nullptr;
};
