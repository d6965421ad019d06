// Access denied, as an unprivileged user meets it (run through unprivileged.sh: as root Wine
// passes every permission check). Each case ends in the program's own message or error, and
// nothing on disk changes that the install could not finish.
#include "install/plugin_register.h"
#include "ui/error_box.h"
#include "support/install_fixture.h"
#include "support/linux_side.h"
#include "support/replaced_text.h"

#include <cstdlib>
#include <thread>

using install::RecordPlugin;
using replace::Replaced;

class AccessDenied : public InstallFixture {
protected:
    void SetUp() override
    {
        // Root would write through the read-only attribute and every case below would pass
        // for the wrong reason, or fail for it.
        ASSERT_TRUE(RunsUnprivileged()) << "run through tests/unprivileged.sh, not as root";
        InstallFixture::SetUp();
    }
};

// The host installed by someone else: its folder is readable, not writable.
TEST_F(AccessDenied, HostFolderWhereNoFolderCanBeCreatedRaisesFileAccessDenied)
{
    const char* locked = std::getenv("INSTPLUG_LOCKED_HOST");
    ASSERT_NE(locked, nullptr) << "unprivileged.sh hands over the locked host folder";
    const std::string hostFolder = locked;
    const auto before = FolderContents(hostFolder);
    ASSERT_EQ(before.count("zorvella.exe"), 1u);

    std::string error;
    EXPECT_EQ(Install(hostFolder + "zorvella.exe", &error), kErrorEvents);
    EXPECT_EQ(error, "File access denied");
    EXPECT_EQ(ui::ErrorBoxText(error), "File access denied.");
    EXPECT_EQ(FolderContents(hostFolder), before);
}

TEST_F(AccessDenied, ReadOnlyRegisterRaisesUnableToWriteAndKeepsItsEntries)
{
    const std::string ini = hostFolder_ + kRegisterFile;
    const std::string otherPlugin = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(ini, otherPlugin);
    SetReadOnly(ini, true);

    std::string error;
    EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), kErrorEvents);
    EXPECT_EQ(error, UnableToWriteMessage(ini));
    EXPECT_EQ(ui::ErrorBoxText(error), UnableToWriteMessage(ini) + ".");
    // The copies come before the register and stay; nothing else is there.
    std::map<std::string, std::string> expected = {
        {"plugins", "<folder>"}, {kRegisterFile, otherPlugin}, {"zorvella.exe", "MZ host"}};
    for (const std::string name : kPluginFiles) expected[PluginCopy("", name)] = PluginBytes(name);
    EXPECT_EQ(FolderContents(hostFolder_), expected);
    EXPECT_FALSE(CanWrite(ini));

    // Once the user may write it, the install goes through and keeps the other plugin.
    SetReadOnly(ini, false);
    EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents);
    EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
}

TEST_F(AccessDenied, ReadOnlyEarlierCopyEndsTheInstallWithTheCopyFailure)
{
    // Each plugin file's earlier copy read-only in turn: the files before it are copied again.
    for (std::size_t readOnlyAt = 0; readOnlyAt < std::size(kPluginFiles); ++readOnlyAt) {
        const std::string name = kPluginFiles[readOnlyAt];
        SCOPED_TRACE(name);
        Reset();
        MakeFolder(hostFolder_ + "plugins");
        for (const std::string earlier : kPluginFiles)
            WriteFileBytes(PluginCopy(hostFolder_, earlier), "earlier " + earlier);
        const std::string readOnly = PluginCopy(hostFolder_, name);
        SetReadOnly(readOnly, true);
        auto expected = FolderContents(hostFolder_);
        for (std::size_t i = 0; i < readOnlyAt; ++i)
            expected[PluginCopy("", kPluginFiles[i])] = PluginBytes(kPluginFiles[i]);

        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"),
                  StoppedWith(CopyFailure(name)));
        EXPECT_EQ(FolderContents(hostFolder_), expected);
        EXPECT_FALSE(CanWrite(readOnly));

        SetReadOnly(readOnly, false);
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), kInstalledEvents);
        EXPECT_EQ(ReadFileBytes(readOnly), PluginBytes(name));
    }
}

// Where no file can be made beside the register but the register itself may be written, it is
// written in place, as it always was, rather than not at all.
TEST_F(AccessDenied, RegisterInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const char* locked = std::getenv("INSTPLUG_LOCKED_REGISTER_FOLDER");
    ASSERT_NE(locked, nullptr) << "unprivileged.sh hands over the locked register folder";
    const std::string folder = locked;
    ASSERT_FALSE(CreateDirectoryA((folder + "new").c_str(), nullptr)) << "the folder takes new entries";
    const std::string ini = folder + kRegisterFile;
    ASSERT_TRUE(CanWrite(ini));

    EXPECT_EQ(RecordPlugin(folder, PluginTarget(folder)), InPlaceBecause(Replaced::Why::NoNewFile));
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin2_name"), kPluginName);
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin2_exe"), PluginTarget(folder));
    EXPECT_EQ(ProfileValue(ini, kRegisterSection, "plugin2_type"), kPluginType);
    const auto contents = FolderContents(folder);
    EXPECT_EQ(contents.size(), 1u);
    EXPECT_EQ(contents.count(kRegisterFile), 1u);
}

// A lock whose holder is letting go is delete pending on Windows until its last handle closes: it
// refuses every open and even its attributes. Such a lock is waited for, never passed by, or two
// setups at once could lose a slot. Shown with a lock name that leads into a folder this user may
// not enter, removed after a second as the holder's lock goes.
TEST_F(AccessDenied, ALockThatRefusesEveryOpenIsWaitedFor)
{
    const char* closed = std::getenv("INSTPLUG_CLOSED_FOLDER");
    ASSERT_NE(closed, nullptr) << "unprivileged.sh hands over a folder the user may not enter";
    WriteFileBytes(hostFolder_ + kRegisterFile, RegisterWithExes({"C:\\Other\\other.exe"}));
    const std::string lock = std::string(kRegisterFile) + ".instplug.lock";
    RunOnLinuxSide("ln -s " + std::string(closed) + "/lock " + lock, hostFolder_);
    ASSERT_EQ(GetFileAttributesA((hostFolder_ + lock).c_str()), INVALID_FILE_ATTRIBUTES);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    std::thread letGo([&] {
        Sleep(1000);
        RunOnLinuxSide("rm " + lock, hostFolder_);
    });
    const Replaced path = RecordPlugin(hostFolder_, PluginTarget(hostFolder_));
    letGo.join();
    EXPECT_EQ(path, kWhole);
    EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(Register("plugin2_exe"), PluginTarget(hostFolder_));
}

// Another user's lock file that this user may not open can serve as no lock: the register is
// written in place at once, as the plain writes would write it, and the file is left there.
TEST_F(AccessDenied, AnotherUsersLockThatCannotBeOpenedIsNoLockAndIsLeftThere)
{
    const char* stale = std::getenv("INSTPLUG_STALE_LOCK_FOLDER");
    ASSERT_NE(stale, nullptr) << "unprivileged.sh hands over a folder with another user's lock";
    const std::string folder = stale;
    const std::string lock = folder + kRegisterFile + ".instplug.lock";
    ASSERT_FALSE(CanWrite(lock));
    EXPECT_EQ(RecordPlugin(folder, PluginTarget(folder)), InPlaceBecause(Replaced::Why::NoLock));
    EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin1_exe"), "C:\\Other\\other.exe");
    EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin2_exe"), PluginTarget(folder));
    EXPECT_NE(GetFileAttributesA(lock.c_str()), INVALID_FILE_ATTRIBUTES);
}
