// The real program run by an unprivileged user (through unprivileged.sh, which puts the program and
// the plugin files into that user's area): one run meets each access-denied case in turn, shows
// the program's own message or error box for it, runs on, and installs once the user may write.
#include "setup_window_fixture.h"

#include <cstdlib>

class AccessDeniedWindow : public SetupWindow {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RunsUnprivileged()) << "run through tests/unprivileged.sh, not as root";
    }

    // Install with the path, then the window of that class with that text, OK, ready again.
    void ExpectFailureShown(const std::string& hostPath, const std::string& windowClass, int textId,
                            const std::string& text)
    {
        ClickInstall(hostPath);
        HWND shown = program_->WaitForWindow(windowClass, kTitle);
        EXPECT_EQ(Text(Control(shown, textId)), text);
        Dismiss(shown);
        ExpectReadyAgain();
    }
};

TEST_F(AccessDeniedWindow, EachDeniedWriteIsReportedAndTheSameRunInstallsOnceAllowed)
{
    const char* locked = std::getenv("INSTPLUG_LOCKED_HOST");
    ASSERT_NE(locked, nullptr) << "unprivileged.sh hands over the locked host folder";
    Start();
    const std::string lockedHost = locked;
    const auto lockedBefore = FolderContents(lockedHost);
    ExpectFailureShown(lockedHost + "zorvella.exe", kBoxClass, kBoxText, "File access denied.");
    EXPECT_EQ(FolderContents(lockedHost), lockedBefore);

    const std::string earlierCopy = host_ / "plugins\\" + kPluginFiles[0];
    MakeFolder(host_ / "plugins");
    WriteFileBytes(earlierCopy, "earlier plugin");
    SetReadOnly(earlierCopy, true);
    const std::string ini = host_ / kRegisterFile;
    const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(ini, otherPlugin);
    const auto hostBefore = FolderContents(host_.Path());
    ExpectFailureShown(HostExe(), kDialogClass, kMessageText,
                       CouldNotCopyMessage(setupFolder_ / kPluginFiles[0], earlierCopy));
    EXPECT_EQ(FolderContents(host_.Path()), hostBefore);

    SetReadOnly(earlierCopy, false);
    SetReadOnly(ini, true);
    ExpectFailureShown(HostExe(), kBoxClass, kBoxText, UnableToWriteMessage(ini) + ".");
    EXPECT_EQ(ReadFileBytes(ini), otherPlugin);

    SetReadOnly(ini, false);
    Click(Item(kInstall));
    HWND dialog = program_->WaitForWindow(kDialogClass, kTitle);
    EXPECT_EQ(Text(Control(dialog, kMessageText)), kInstalled);
    Click(Control(dialog, IDOK));
    EXPECT_EQ(program_->WaitForExit(), 0u);
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin2_exe"), earlierCopy);
    EXPECT_EQ(ReadFileBytes(earlierCopy), ReadFileBytes(kPayloadFolder + kPluginFiles[0]));
}
