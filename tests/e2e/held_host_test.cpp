// The host program held open, unshared, by another program (another setup checking the same host
// reads it that way) when Install is pressed, with another program's window behind: a moment's hold
// is waited for; a hold that lasts is the wrong-location message, as for a host that cannot be read.
#include "other_program_fixture.h"

#include "support/child_process.h"

using HeldHost = BesideAnotherProgram;

TEST_F(HeldHost, ForHalfASecondIsWaitedForAndInstalls)
{
    ChildProcess holder(WinePath(HOLD_FILE_EXE), {HostExe()});
    ASSERT_EQ(holder.ReadLine(), "held");
    ClickInstall(HostExe());
    Sleep(500);
    ASSERT_EQ(holder.Finish(), 0u);
    ExpectSuccessThenExit();
}

// The check waits for the holder about a second, during which the window keeps answering.
TEST_F(HeldHost, ThroughoutIsTheWrongLocationMessageAndTheWindowAnswersMeanwhile)
{
    ChildProcess holder(WinePath(HOLD_FILE_EXE), {HostExe()});
    ASSERT_EQ(holder.ReadLine(), "held");
    ClickInstall(HostExe());
    // Install is greyed once the command runs; the check is the command's first step.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowEnabled(Item(kInstall)); }));
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(setup_, WM_NULL, 0, 0, SMTO_NORMAL, 200, &answer), 0);
    EXPECT_EQ(program_->TopWindow(kDialogClass, kTitle), nullptr) << "answered only once the check had ended";
    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(message, kMessageText)), kWrongLocation);
    Dismiss(message);
    ExpectReadyAgain();
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}
