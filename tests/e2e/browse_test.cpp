// Browsing for the host program through the system's file-open dialog of the real InstPlug.exe.
#include "setup_window_fixture.h"

namespace {

const std::string kOpenDialogTitle = "Select the location of Zorvella";
// Control IDs of the system's Explorer-style file-open dialog.
constexpr int kFileNameField = 0x47C;
constexpr int kFileTypeList = 0x470;

} // namespace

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

TEST_F(Browse, FirstDialogOffersZorvellaExeAndItsFileTypeAndStandsAThirdDown)
{
    Start();
    const HWND dialog = OpenDialog();

    EXPECT_EQ(Text(FileNameField(dialog)), "zorvella.exe");
    EXPECT_EQ(Text(Control(dialog, kFileTypeList)), "Zorvella Application (zorvella.exe)");
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app_);
    // Nothing else can start while the dialog is up.
    EXPECT_FALSE(IsWindowEnabled(Item(kBrowse)));
    EXPECT_FALSE(IsWindowEnabled(setup_));

    RECT outer{};
    ASSERT_TRUE(GetWindowRect(dialog, &outer));
    EXPECT_EQ(outer.left, (GetSystemMetrics(SM_CXSCREEN) - Width(outer)) / 2);
    EXPECT_EQ(outer.top, (GetSystemMetrics(SM_CYSCREEN) - Height(outer)) / 3);

    Cancel(dialog);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(kBrowse)) && IsWindowEnabled(setup_); }));
}

TEST_F(Browse, ConfirmedFileFillsThePathBoxAndOpensTheNextBrowse)
{
    Start();
    SetText(Item(kPathBox), "typed by hand");
    HWND dialog = OpenDialog();
    Choose(dialog, HostExe());
    ExpectPathBoxAfterDialog(dialog, HostExe());

    // A path typed afterwards does not reach the dialog, and a cancel leaves it in the box.
    SetText(Item(kPathBox), "C:\\typed\\zorvella.exe");
    dialog = OpenDialog();
    Cancel(dialog);
    EXPECT_EQ(Text(Item(kPathBox)), "C:\\typed\\zorvella.exe");

    // The system shows the name of the last confirmed path and opens in its folder, so Open
    // alone confirms that same file again.
    dialog = OpenDialog();
    EXPECT_EQ(Text(FileNameField(dialog)), "zorvella.exe");
    Click(Button(dialog, IDOK));
    ExpectPathBoxAfterDialog(dialog, HostExe());
}

TEST_F(Browse, AnotherExistingFileIsTakenAndInstallThenRejectsIt)
{
    Start();
    const std::string other = host_ / "notes.txt";
    WriteFileBytes(other, "not the host");
    const HWND dialog = OpenDialog();
    Choose(dialog, other);
    ExpectPathBoxAfterDialog(dialog, other);

    Click(Item(kInstall));
    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(message, kMessageText)), kWrongLocation);
    Dismiss(message);
    ExpectReadyAgain();
}

TEST_F(Browse, MissingFileIsRefusedInsideTheDialog)
{
    Start();
    const HWND dialog = OpenDialog();
    Choose(dialog, host_ / "missing.exe");
    // The system warns in a box of its own and the dialog stays open.
    EXPECT_TRUE(WaitUntil([&] { return program_->TopWindows(kBoxClass).size() >= 2; }));
    EXPECT_TRUE(IsWindow(dialog));
    EXPECT_EQ(Text(Item(kPathBox)), "");
}

TEST_F(Browse, ConfirmedHostInstallsThroughEnter)
{
    Start();
    const HWND dialog = OpenDialog();
    Choose(dialog, HostExe());
    ExpectPathBoxAfterDialog(dialog, HostExe());

    Press(Item(kPathBox), VK_RETURN);
    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(message, kMessageText)), kInstalled);
    Dismiss(message);
    EXPECT_EQ(program_->WaitForExit(), DWORD{0});
    ExpectInstalled();
}
