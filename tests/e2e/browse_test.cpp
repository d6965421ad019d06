// Browsing for the host program through the system's file-open dialog of the real InstPlug.exe.
#include "browse_fixture.h"

TEST_F(Browse, FirstDialogOffersZorvellaExeAndItsFileTypeAndStandsAThirdDown)
{
    Start();
    const HWND dialog = OpenDialog();

    EXPECT_EQ(Text(FileNameField(dialog)), "zorvella.exe");
    // The file type list shows the filter's description, the part before its '|'.
    const std::string filter = kOpenDialogFilter;
    EXPECT_EQ(Text(Control(dialog, kFileTypeList)), filter.substr(0, filter.find('|')));
    EXPECT_EQ(GetWindow(dialog, GW_OWNER), app_);
    // Nothing else can start while the dialog is up: the window is disabled, and Browse... greyed.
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

    // The focus came back to Browse...; the user clicks into the path box.
    MouseClick(Item(kPathBox));
    ASSERT_TRUE(WaitUntil([&] { return FocusedControl(setup_) == Item(kPathBox); }));
    Press(Item(kPathBox), VK_RETURN);
    ExpectSuccessThenExit();
}
