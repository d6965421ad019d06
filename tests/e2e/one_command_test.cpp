// One command at a time: while Install or Browse... runs, nothing starts a second command, whatever
// message arrives, and a close request takes effect only once the command has returned. Another
// program's window is open behind the setup window; what it sends stands for any other program (an
// accessibility tool, the taskbar) that reaches a window the user cannot.
#include "other_program_fixture.h"

#include "support/child_process.h"

namespace {

// Sends the message and says whether it was answered in time. A command that the message started
// would keep it unanswered in a dialog of its own.
bool Answered(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 5000, &result) != 0;
}

} // namespace

// How the file dialog is closed.
struct DialogEnd {
    std::string name;
    bool confirmed;
};

class BrowseGreyed : public BesideAnotherProgram, public testing::WithParamInterface<DialogEnd> {};

TEST_P(BrowseGreyed, WhileTheFileDialogIsUpAndEnabledOnceItHasClosed)
{
    HWND dialog = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(Item(kBrowse)));
    if (GetParam().confirmed) {
        Choose(dialog, HostExe());
    } else {
        Cancel(dialog);
    }
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(dialog) && IsWindowEnabled(Item(kBrowse)); }));
    EXPECT_EQ(Text(Item(kPathBox)), GetParam().confirmed ? HostExe() : "");

    // And it browses again.
    dialog = OpenDialog();
    EXPECT_FALSE(IsWindowEnabled(Item(kBrowse)));
    Cancel(dialog);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(kBrowse)); }));
}

INSTANTIATE_TEST_SUITE_P(SetupWindow, BrowseGreyed,
                         testing::Values(DialogEnd{"Cancelled", false}, DialogEnd{"Confirmed", true}),
                         [](const testing::TestParamInfo<DialogEnd>& info) { return info.param.name; });

// What another program sends the window while the install waits for its turn on the register.
struct SentMessage {
    std::string name;
    bool (*send)(HWND app, HWND setup);
};

class SentDuringTheInstall : public BesideAnotherProgram, public testing::WithParamInterface<SentMessage> {};

TEST_P(SentDuringTheInstall, OpensNoDialogAndTheSuccessMessageWaitsForOk)
{
    // Another setup holds the register's turn, so the install waits, answering sent messages.
    ChildProcess holder(WinePath(HOLD_TURN_EXE), {HostExe()});
    ASSERT_EQ(holder.ReadLine(), "turn");
    ClickInstall(HostExe());
    const std::string lastCopied = host_ / ("plugins\\" + std::string(kPluginFiles[std::size(kPluginFiles) - 1]));
    ASSERT_TRUE(WaitUntil([&] { return FileExists(lastCopied); }));

    EXPECT_TRUE(GetParam().send(app_, setup_)) << "a dialog opened inside the install";
    EXPECT_EQ(program_->TopWindow(kBoxClass), nullptr);
    EXPECT_EQ(program_->TopWindow(kDialogClass), nullptr);
    holder.Finish();

    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(message, kMessageText)), kInstalled);
    // The message's own loop has come round to a message posted after it appeared: a quit posted
    // before would have ended it by now.
    Settle();
    EXPECT_TRUE(IsWindowVisible(message));
    EXPECT_EQ(program_->TopWindow(kBoxClass), nullptr);
    Dismiss(message);
    EXPECT_EQ(program_->WaitForExit(), DWORD{0});
    ExpectInstalled();
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, SentDuringTheInstall,
    testing::Values(
        SentMessage{"ClickOnBrowse", [](HWND, HWND setup) { return Answered(Control(setup, kBrowse), BM_CLICK); }},
        SentMessage{"BrowseCommand",
                    [](HWND, HWND setup) {
                        const HWND browse = Control(setup, kBrowse);
                        return Answered(GetParent(browse), WM_COMMAND, MAKEWPARAM(kBrowse, BN_CLICKED),
                                        reinterpret_cast<LPARAM>(browse));
                    }},
        SentMessage{"ClickOnQuit", [](HWND, HWND setup) { return Answered(Control(setup, kQuit), BM_CLICK); }},
        SentMessage{"CloseMessage", [](HWND, HWND setup) { return Answered(setup, WM_CLOSE); }},
        SentMessage{"CloseBox", [](HWND, HWND setup) { return Answered(setup, WM_SYSCOMMAND, SC_CLOSE); }},
        SentMessage{"CloseTheTaskbarEntry", [](HWND app, HWND) { return Answered(app, WM_CLOSE); }}),
    [](const testing::TestParamInfo<SentMessage>& info) { return info.param.name; });

using SentDuringABrowse = BesideAnotherProgram;

// Install stays enabled while the file dialog is up; only its window is disabled.
TEST_F(SentDuringABrowse, AClickOnInstallStartsNothing)
{
    SetText(Item(kPathBox), HostExe());
    const HWND dialog = OpenDialog();
    EXPECT_TRUE(Answered(Item(kInstall), BM_CLICK)) << "a dialog opened inside the browse";
    EXPECT_EQ(program_->TopWindow(kDialogClass), nullptr);
    Cancel(dialog);
    Settle();
    EXPECT_TRUE(program_->Running());
    EXPECT_EQ(program_->TopWindow(kDialogClass), nullptr);
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}

// A close request sent while a dialog of a command is up: the window's own, or a click on Quit (an
// accessibility tool's BM_CLICK). It takes effect once the command has returned.
struct CloseRequest {
    std::string name;
    bool (*send)(HWND setup);
};

class CloseRequestDuringACommand : public BesideAnotherProgram, public testing::WithParamInterface<CloseRequest> {};

TEST_P(CloseRequestDuringACommand, LeavesTheFileDialogOpenAndEndsTheProgramOnceItHasClosed)
{
    const HWND dialog = OpenDialog();
    EXPECT_TRUE(GetParam().send(setup_));
    // The dialog's own loop has come round to a message posted after the request.
    Settle();
    EXPECT_TRUE(IsWindowVisible(dialog));
    EXPECT_TRUE(program_->Running());
    Choose(dialog, HostExe());
    EXPECT_EQ(program_->WaitForExit(), DWORD{0});
}

TEST_P(CloseRequestDuringACommand, LeavesAMessageOpenAndEndsTheProgramOnceItIsDismissed)
{
    ClickInstall(host_.Path());
    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_TRUE(GetParam().send(setup_));
    Settle();
    EXPECT_TRUE(IsWindowVisible(message));
    EXPECT_TRUE(program_->Running());
    Dismiss(message);
    EXPECT_EQ(program_->WaitForExit(), DWORD{0});
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}

INSTANTIATE_TEST_SUITE_P(
    SetupWindow, CloseRequestDuringACommand,
    testing::Values(CloseRequest{"CloseMessage", [](HWND setup) { return Answered(setup, WM_CLOSE); }},
                    CloseRequest{"ClickOnQuit", [](HWND setup) { return Answered(Control(setup, kQuit), BM_CLICK); }}),
    [](const testing::TestParamInfo<CloseRequest>& info) { return info.param.name; });
