// Host and setup folders whose names are awkward for a program of the ANSI code page: an '&',
// accented letters of code page 1252, and paths around and far beyond MAX_PATH.
#include "support/install_fixture.h"

#include <algorithm>

using InstallPaths = InstallFixture;

namespace {

// A folder path of exactly that many characters (with its final '\') below base, built from
// folder names short enough for any file system.
std::string FolderOfLength(const std::string& base, std::size_t length)
{
    std::string folder = base;
    while (folder.size() < length) {
        std::size_t name = std::min<std::size_t>(100, length - folder.size() - 1);
        // A last folder of one character and its '\' must still fit.
        if (length - folder.size() - name - 1 == 1) --name;
        folder += std::string(name, 'p') + "\\";
    }
    return folder;
}

} // namespace

TEST_F(InstallPaths, AmpersandAndAccentedLettersInTheHostFolderInstall)
{
    ASSERT_EQ(GetACP(), 1252u) << "these names are meant in code page 1252";
    const std::string folder = host_ / "Zorvella & Co\\Caf\xE9 \xC9" "dition\\";
    MakeFolders(host_.Path(), folder);
    WriteFileBytes(folder + "zorvella.exe", "MZ host");

    EXPECT_EQ(Install(folder + "zorvella.exe"), kInstalledEvents);
    ExpectPluginFilesIn(folder);
    EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin1_exe"), PluginTarget(folder));
    // The folder is the one named with the real letters, not with look-alike bytes.
    const std::wstring wide = Widened(host_.Path()) + L"Zorvella & Co\\Caf\u00E9 \u00C9" L"dition\\plugins\\";
    for (const std::string name : kPluginFiles) EXPECT_TRUE(ExistsWide(wide + Widened(name))) << name;
}

TEST_F(InstallPaths, HostPathsUpToTheSystemsLimitInstallAndLongerOnesAreRejected)
{
    // Measured under Wine: the A file functions take paths of up to 260 characters and fail
    // longer ones with error 206, so the host check finds no host program there. An accepted
    // host folder is at most 248 characters, so its plugins folder and register stay short
    // enough for CreateDirectoryA and the profile functions.
    const struct {
        std::size_t length;
        bool installs;
    } cases[] = {{252, true}, {259, true}, {260, true}, {261, false}, {262, false}, {300, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE("host path of " + std::to_string(c.length) + " characters");
        const std::string folder = FolderOfLength(host_ / "long\\", c.length - std::string("zorvella.exe").size());
        MakeFolders(host_.Path(), folder);
        const std::string hostPath = folder + "zorvella.exe";
        ASSERT_EQ(hostPath.size(), c.length);
        WriteFileAnyLength(hostPath, "MZ host");

        EXPECT_EQ(Install(hostPath), c.installs ? kInstalledEvents : kRejectedEvents);
        for (const std::string name : kPluginFiles)
            EXPECT_EQ(ExistsAnyLength(PluginCopy(folder, name)), c.installs) << name;
        EXPECT_EQ(ExistsAnyLength(folder + kRegisterFile), c.installs);
        if (c.installs) {
            EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin1_exe"), PluginTarget(folder));
            // Installed again, the plugin keeps its slot: its path, longer than MAX_PATH, reads back whole.
            EXPECT_EQ(Install(hostPath), kInstalledEvents);
            EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin2_exe"), "<missing>");
        }
        RemoveTree(host_ / "long");
    }
}

TEST_F(InstallPaths, TextsFarBeyondAnyPathAreRejected)
{
    const std::string drive = host_.Path().substr(0, 3);
    for (const std::string& text : {drive + std::string(10000 - 3 - 13, 'a') + "\\zorvella.exe",
                                    std::string(10000, 'x'), drive + std::string(40000, 'b') + "\\zorvella.exe",
                                    std::string(5000, '\\') + "zorvella.exe"}) {
        EXPECT_EQ(Install(text), kRejectedEvents) << text.size() << " characters";
    }
}

// The setup program run from a folder with such a name takes the plugin files from there and
// names that folder, byte for byte, when a copy fails.
TEST_F(InstallPaths, SetupFolderWithAmpersandAndAccentedLetters)
{
    ASSERT_EQ(GetACP(), 1252u) << "these names are meant in code page 1252";
    const std::string setup = host_ / "Setup & Caf\xE9\\";
    MakeFolder(setup);
    ExpectInstallFromOwnFolder(setup, "install_once.exe");
}

// Run again from where an earlier install put the files, the setup program would copy each file
// onto itself: the system refuses (sharing violation) and the file must come through whole.
TEST_F(InstallPaths, SetupRunFromTheHostsOwnPluginsFolderLosesNothing)
{
    const std::string plugins = hostFolder_ + "plugins\\";
    MakeFolder(plugins);
    ASSERT_TRUE(CopyFileA((setup_ + "install_once.exe").c_str(), (plugins + "install_once.exe").c_str(), FALSE));
    for (const std::string name : kPluginFiles) WriteFileBytes(plugins + name, PluginBytes(name));

    ChildProcess fromPlugins(plugins + "install_once.exe", {hostFolder_ + "zorvella.exe"});
    const std::string first = plugins + kPluginFiles[0];
    EXPECT_EQ(fromPlugins.ReadLines(), StoppedWith(CouldNotCopy(first, first)));
    EXPECT_EQ(fromPlugins.Finish(), 0u);
    for (const std::string name : kPluginFiles) EXPECT_EQ(ReadFileBytes(plugins + name), PluginBytes(name)) << name;
    EXPECT_FALSE(FileExists(hostFolder_ + kRegisterFile));
}
