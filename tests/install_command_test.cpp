#include "support/install_fixture.h"

using InstallCommand = InstallFixture;

TEST_F(InstallCommand, TypicalInstallCopiesRecordsReportsAndCloses)
{
    const Events events = Install(hostFolder_ + "zorvella.exe");

    EXPECT_EQ(events, kInstalledEvents);
    ExpectPluginFilesIn(hostFolder_);
    EXPECT_EQ(Register("plugin1_name"), "Sarnovel export");
    EXPECT_EQ(Register("plugin1_exe"), hostFolder_ + "plugins\\Kelvarix.exe");
    EXPECT_EQ(Register("plugin1_type"), "export");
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
    EXPECT_FALSE(FileExists(hostFolder_ + "plugins.ini"));
}

TEST_F(InstallCommand, ExistingPluginsFolderAndEarlierCopiesAreReplaced)
{
    MakeFolder(hostFolder_ + "plugins");
    WriteFileBytes(hostFolder_ + "plugins\\Kelvarix.exe", "old plugin, longer than the new one");
    WriteFileBytes(hostFolder_ + "plugins\\Dunmerrow.html", "old help");
    ASSERT_EQ(Install(hostFolder_ + "zorvella.exe").back(), "install on");
    ExpectPluginFilesIn(hostFolder_);

    // A second install into the same host writes the same slot again.
    Install(hostFolder_ + "zorvella.exe");
    EXPECT_EQ(Register("plugin1_exe"), hostFolder_ + "plugins\\Kelvarix.exe");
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
    EXPECT_FALSE(FileExists(hostFolder_ + "plugins.ini"));
}

TEST_F(InstallCommand, FailedCopyNamesTheFileAndStopsThere)
{
    const struct {
        const char* what;
        void (*prepare)(const std::string& setup, const std::string& hostFolder);
        const char* failedFile;
        bool exeCopied;
    } cases[] = {
        {"Kelvarix.exe missing beside the setup program",
         [](const std::string& setup, const std::string&) { DeleteFileA((setup + "Kelvarix.exe").c_str()); },
         "Kelvarix.exe", false},
        {"Dunmerrow.html missing beside the setup program",
         [](const std::string& setup, const std::string&) { DeleteFileA((setup + "Dunmerrow.html").c_str()); },
         "Dunmerrow.html", true},
        {"a folder stands where Kelvarix.exe goes",
         [](const std::string&, const std::string& host) {
             MakeFolder(host + "plugins");
             MakeFolder(host + "plugins\\Kelvarix.exe");
         },
         "Kelvarix.exe", false},
        {"a folder stands where Dunmerrow.html goes",
         [](const std::string&, const std::string& host) {
             MakeFolder(host + "plugins");
             MakeFolder(host + "plugins\\Dunmerrow.html");
         },
         "Dunmerrow.html", true},
    };
    for (const auto& c : cases) {
        Reset();
        c.prepare(setup_, hostFolder_);

        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe"), StoppedWith(CopyFailure(c.failedFile)))
            << c.what;
        EXPECT_TRUE(FolderExists(hostFolder_ + "plugins")) << c.what;
        EXPECT_EQ(FileExists(hostFolder_ + "plugins\\Kelvarix.exe"), c.exeCopied) << c.what;
        EXPECT_FALSE(FileExists(hostFolder_ + "plugins\\Dunmerrow.html")) << c.what;
        EXPECT_FALSE(FileExists(hostFolder_ + "plugins.ini")) << c.what;
    }
}

TEST_F(InstallCommand, RegisterFailuresLeaveTheCopiesAndReportNoSuccess)
{
    const struct {
        const char* what;
        void (*prepare)(const std::string& register_);
        std::string error;
    } cases[] = {
        {"register is a folder", [](const std::string& ini) { MakeFolder(ini); }, "Unable to write to "},
        {"every slot taken",
         [](const std::string& ini) {
             std::string full = "[plugins]\r\n";
             for (int n = 1; n <= 1000; ++n) full += "plugin" + std::to_string(n) + "_exe=other" + std::to_string(n) + "\r\n";
             WriteFileBytes(ini, full);
         },
         "No free plugin slot in "},
    };
    for (const auto& c : cases) {
        Reset();
        c.prepare(hostFolder_ + "plugins.ini");

        std::string error;
        EXPECT_EQ(Install(hostFolder_ + "zorvella.exe", &error), kErrorEvents)
            << c.what;
        EXPECT_EQ(error, c.error + hostFolder_ + "plugins.ini") << c.what;
        EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins\\Kelvarix.exe"), kExeBytes) << c.what;
        EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins\\Dunmerrow.html"), kHelpBytes) << c.what;
    }
}

TEST_F(InstallCommand, BareHostNameInstallsIntoTheCurrentFolderFromTheSetupFolder)
{
    const CurrentFolder inHost(hostFolder_);
    ASSERT_NE(setup_, hostFolder_);
    EXPECT_EQ(Install("zorvella.exe").at(2), kInstalled);
    EXPECT_EQ(ReadFileBytes(hostFolder_ + "plugins\\Kelvarix.exe"), kExeBytes);
    EXPECT_EQ(Register("plugin1_exe"), "plugins\\Kelvarix.exe");
}

TEST_F(InstallCommand, DriveRelativeHostPathInstallsIntoThatDrivesCurrentFolder)
{
    const CurrentFolder inHost(hostFolder_);
    EXPECT_EQ(Install(hostFolder_.substr(0, 2) + "zorvella.exe").at(2), kInstalled);
    EXPECT_EQ(Register("plugin1_exe"), hostFolder_.substr(0, 2) + "plugins\\Kelvarix.exe");
}
