// Files of the host held open by another running program, with no sharing: the install reports
// it, changes nothing it cannot finish, and succeeds once the other program lets go.
#include "support/child_process.h"
#include "support/install_fixture.h"

#include <thread>

using HeldFiles = InstallFixture;

namespace {

const std::string kOldExe = "old plugin still running";
const std::string kOldHelp = "old help still open";

} // namespace

TEST_F(HeldFiles, EachHeldFileEndsTheInstallWithItsMessageAndTheNextInstallSucceeds)
{
    const struct {
        const char* held;
        Events whileHeld;
        std::string errorWhileHeld;
        bool exeCopied;
    } cases[] = {
        {"zorvella.exe", kRejectedEvents, "", false},
        {"plugins\\Kelvarix.exe", StoppedWith(CopyFailure("Kelvarix.exe")), "", false},
        {"plugins\\Dunmerrow.html", StoppedWith(CopyFailure("Dunmerrow.html")), "", true},
        {"plugins.ini", kErrorEvents, "Unable to write to " + hostFolder_ + "plugins.ini", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("held: ") + c.held);
        Reset();
        MakeFolder(hostFolder_ + "plugins");
        WriteFileBytes(hostFolder_ + "plugins\\Kelvarix.exe", kOldExe);
        WriteFileBytes(hostFolder_ + "plugins\\Dunmerrow.html", kOldHelp);
        const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
        WriteFileBytes(hostFolder_ + "plugins.ini", otherPlugin);

        ChildProcess holder(setup_ + "hold_file.exe", {hostFolder_ + c.held});
        ASSERT_EQ(holder.ReadLine(), "held");
        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), c.whileHeld);
        EXPECT_EQ(error, c.errorWhileHeld);
        ASSERT_EQ(holder.Finish(), 0u);

        EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins\\Kelvarix.exe"), c.exeCopied ? kExeBytes : kOldExe);
        EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins\\Dunmerrow.html"), c.errorWhileHeld.empty() ? kOldHelp : kHelpBytes);
        EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins.ini"), otherPlugin);

        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents);
        ExpectPluginFilesIn(hostFolder_);
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
        EXPECT_EQ(Register("plugin2_exe"), hostFolder_ + "plugins\\Kelvarix.exe");
    }
}

// A program that holds the register only for a moment, as a host reading it or a virus scanner
// does, is waited for.
TEST_F(HeldFiles, RegisterLetGoWithinAMomentIsWaitedFor)
{
    const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(hostFolder_ + "plugins.ini", otherPlugin);
    ChildProcess holder(setup_ + "hold_file.exe", {hostFolder_ + "plugins.ini"});
    ASSERT_EQ(holder.ReadLine(), "held");
    std::thread letGo([&] {
        Sleep(100);
        holder.Finish();
    });
    std::string error;
    const Events events = Install(hostFolder_ + "zorvella.exe", &error);
    letGo.join();
    EXPECT_EQ(error, "");
    EXPECT_EQ(events, kInstalledEvents);
    EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(Register("plugin2_exe"), hostFolder_ + "plugins\\Kelvarix.exe");
}
