// Files of the host held open by another running program, with no sharing: the install reports
// it, changes nothing it cannot finish, and succeeds once the other program lets go.
#include "support/child_process.h"
#include "support/install_fixture.h"

#include <thread>

using HeldFiles = InstallFixture;

namespace {

std::string OldCopy(const std::string& name)
{
    return "old " + name + " still open";
}

} // namespace

TEST_F(HeldFiles, EachHeldFileEndsTheInstallWithItsMessageAndTheNextInstallSucceeds)
{
    // What is held, what the install shows meanwhile, and how many plugin files it copies first.
    struct Case {
        std::string held;
        Events whileHeld;
        std::string errorWhileHeld;
        std::size_t copied;
    };
    const std::size_t fileCount = std::size(kPluginFiles);
    std::vector<Case> cases = {{"zorvella.exe", kRejectedEvents, "", 0}};
    for (std::size_t i = 0; i < fileCount; ++i)
        cases.push_back({PluginCopy("", kPluginFiles[i]), StoppedWith(CopyFailure(kPluginFiles[i])), "", i});
    cases.push_back({kRegisterFile, kErrorEvents, UnableToWriteMessage(hostFolder_ + kRegisterFile), fileCount});
    for (const auto& c : cases) {
        SCOPED_TRACE("held: " + c.held);
        Reset();
        MakeFolder(hostFolder_ + "plugins");
        for (const std::string name : kPluginFiles) WriteFileBytes(PluginCopy(hostFolder_, name), OldCopy(name));
        const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
        WriteFileBytes(hostFolder_ + kRegisterFile, otherPlugin);

        ChildProcess holder(setup_ + "hold_file.exe", {hostFolder_ + c.held});
        ASSERT_EQ(holder.ReadLine(), "held");
        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), c.whileHeld);
        EXPECT_EQ(error, c.errorWhileHeld);
        ASSERT_EQ(holder.Finish(), 0u);

        for (std::size_t i = 0; i < fileCount; ++i) {
            const std::string name = kPluginFiles[i];
            EXPECT_EQ(ReadFileBytes(PluginCopy(hostFolder_, name)), i < c.copied ? PluginBytes(name) : OldCopy(name));
        }
        EXPECT_EQ(ReadFileBytes(hostFolder_ + kRegisterFile), otherPlugin);

        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents);
        ExpectPluginFilesIn(hostFolder_);
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
        EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
    }
}

// A program that holds the register only for a moment, as a host reading it or a virus scanner
// does, is waited for.
TEST_F(HeldFiles, RegisterLetGoWithinAMomentIsWaitedFor)
{
    const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(hostFolder_ + kRegisterFile, otherPlugin);
    ChildProcess holder(setup_ + "hold_file.exe", {hostFolder_ + kRegisterFile});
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
    EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
}
