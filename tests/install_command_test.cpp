#include "support/install_fixture.h"

using InstallCommand = InstallFixture;

TEST_F(InstallCommand, TypicalInstallCopiesRecordsReportsAndCloses)
{
    const Events events = Install(hostFolder_ + "zorvella.exe");

    EXPECT_EQ(events, kInstalledEvents);
    ExpectPluginFilesIn(hostFolder_);
    EXPECT_EQ(Register("plugin1_name"), kPluginName);
    EXPECT_EQ(Register("plugin1_exe"), PluginTarget(hostFolder_));
    EXPECT_EQ(Register("plugin1_type"), kPluginType);
}

TEST_F(InstallCommand, RejectedPathReportsFocusesTheBoxAndTouchesNothing)
{
    WriteFileBytes(hostFolder_ + "other.exe", "MZ");
    for (const std::string& path : {std::string(), hostFolder_ + "other.exe", hostFolder_ + "missing\\zorvella.exe",
                                    hostFolder_ + "zorvella.exe "}) {
        EXPECT_EQ(Install(path), kRejectedEvents)
            << '"' << path << '"';
    }
    EXPECT_FALSE(FolderExists(hostFolder_ + "plugins"));
    EXPECT_FALSE(FileExists(hostFolder_ + kRegisterFile));
}

TEST_F(InstallCommand, ExistingPluginsFolderAndEarlierCopiesAreReplaced)
{
    MakeFolder(hostFolder_ + "plugins");
    for (const std::string name : kPluginFiles)
        WriteFileBytes(PluginCopy(hostFolder_, name), "old copy, longer than the new one: " + PluginBytes(name));
    ASSERT_EQ(Install(hostFolder_ + "zorvella.exe").back(), "install on");
    ExpectPluginFilesIn(hostFolder_);

    // A second install into the same host writes the same slot again.
    Install(hostFolder_ + "zorvella.exe");
    EXPECT_EQ(Register("plugin1_exe"), PluginTarget(hostFolder_));
    EXPECT_EQ(Register("plugin2_exe"), "<missing>");
}

TEST_F(InstallCommand, PlainFileNamedPluginsRaisesTheIoErrorAfterRestoringTheWindow)
{
    WriteFileBytes(hostFolder_ + "plugins", "not a folder");
    std::string error;
    const Events events = Install(hostFolder_ + "zorvella.exe", &error);

    EXPECT_EQ(error, "I/O error 183");
    EXPECT_EQ(events, kErrorEvents);
    EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins"), "not a folder");
    EXPECT_FALSE(FileExists(hostFolder_ + kRegisterFile));
}

TEST_F(InstallCommand, FailedCopyNamesTheFileAndStopsThere)
{
    // Each plugin file's copy fails in two ways; the files before it are copied, none after it.
    const struct {
        const char* what;
        void (*prepare)(const std::string& setup, const std::string& hostFolder, const std::string& name);
    } ways[] = {
        {"missing beside the setup program",
         [](const std::string& setup, const std::string&, const std::string& name) {
             DeleteFileA((setup + name).c_str());
         }},
        {"a folder stands where its copy goes",
         [](const std::string&, const std::string& host, const std::string& name) {
             MakeFolder(host + "plugins");
             MakeFolder(PluginCopy(host, name));
         }},
    };
    for (std::size_t failed = 0; failed < std::size(kPluginFiles); ++failed) {
        for (const auto& way : ways) {
            const std::string what = std::string(kPluginFiles[failed]) + " " + way.what;
            Reset();
            way.prepare(setup_, hostFolder_, kPluginFiles[failed]);

            EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), StoppedWith(CopyFailure(kPluginFiles[failed])))
                << what;
            EXPECT_TRUE(FolderExists(hostFolder_ + "plugins")) << what;
            for (std::size_t i = 0; i < std::size(kPluginFiles); ++i) {
                EXPECT_EQ(FileExists(PluginCopy(hostFolder_, kPluginFiles[i])), i < failed)
                    << what << ": " << kPluginFiles[i];
            }
            EXPECT_FALSE(FileExists(hostFolder_ + kRegisterFile)) << what;
        }
    }
}

TEST_F(InstallCommand, RegisterFailuresLeaveTheCopiesAndReportNoSuccess)
{
    const struct {
        const char* what;
        void (*prepare)(const std::string& register_);
        std::string (*error)(const std::string& register_);
    } cases[] = {
        {"register is a folder", [](const std::string& ini) { MakeFolder(ini); }, UnableToWriteMessage},
        {"every slot taken",
         [](const std::string& ini) {
             std::string full = std::string("[") + kRegisterSection + "]\r\n";
             for (int n = 1; n <= 1000; ++n) full += "plugin" + std::to_string(n) + "_exe=other" + std::to_string(n) + "\r\n";
             WriteFileBytes(ini, full);
         },
         NoFreeSlotMessage},
    };
    for (const auto& c : cases) {
        Reset();
        c.prepare(hostFolder_ + kRegisterFile);

        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), kErrorEvents)
            << c.what;
        EXPECT_EQ(error, c.error(hostFolder_ + kRegisterFile)) << c.what;
        SCOPED_TRACE(c.what);
        ExpectPluginFilesIn(hostFolder_);
    }
}

TEST_F(InstallCommand, BareHostNameInstallsIntoTheCurrentFolderFromTheSetupFolder)
{
    const CurrentFolder inHost(hostFolder_);
    ASSERT_NE(setup_, hostFolder_);
    EXPECT_EQ(Install("zorvella.exe").at(2), kInstalled);
    EXPECT_EQ(ReadFileBytes(PluginTarget(hostFolder_)), kExeBytes);
    EXPECT_EQ(Register("plugin1_exe"), PluginTarget(""));
}

TEST_F(InstallCommand, DriveRelativeHostPathInstallsIntoThatDrivesCurrentFolder)
{
    const CurrentFolder inHost(hostFolder_);
    EXPECT_EQ(Install(hostFolder_.substr(0, 2) + "zorvella.exe").at(2), kInstalled);
    EXPECT_EQ(Register("plugin1_exe"), PluginTarget(hostFolder_.substr(0, 2)));
}
