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

TEST_F(HeldHost, ThroughoutIsTheWrongLocationMessage)
{
    ChildProcess holder(WinePath(HOLD_FILE_EXE), {HostExe()});
    ASSERT_EQ(holder.ReadLine(), "held");
    ClickInstall(HostExe());
    const HWND message = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(message, kMessageText)), kWrongLocation);
    Dismiss(message);
    ExpectReadyAgain();
    EXPECT_FALSE(FolderExists(host_ / "plugins"));
}
