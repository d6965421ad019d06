// A disk that fills up while the register is changed: the install ends with the write error and
// the register is as it was. The profile functions report success on a full disk while leaving
// the file empty, so only a check of what was written can tell.
#include "install/plugin_file.h"
#include "install/plugin_register.h"
#include "platform/errors.h"
#include "support/profile.h"
#include "support/install_fixture.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

namespace {

constexpr std::size_t kPage = 4096;

std::string Disk()
{
    const char* disk = std::getenv("INSTPLUG_SMALL_DISK");
    return disk ? disk : "";
}

// A register of other plugins whose size is just under a whole number of pages: the new slot
// makes it need one more.
std::string RegisterFillingPages(std::size_t pages)
{
    std::string text = "[plugins]\r\n";
    for (int slot = 1; text.size() < pages * kPage - 200; ++slot)
        text += "plugin" + std::to_string(slot) + "_exe=C:\\Other\\" + std::to_string(slot) + ".exe\r\n";
    return text + std::string(pages * kPage - 2 - text.size(), ';') + "\r\n";
}

unsigned long long FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER free{};
    GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr);
    return free.QuadPart;
}

} // namespace

TEST(FullDisk, RegisterStepRaisesTheWriteErrorAndKeepsTheRegister)
{
    const std::string disk = Disk();
    if (disk.empty()) GTEST_SKIP() << "needs a small disk: run as root through tests/small_disk.sh";
    const struct {
        const char* what;
        std::size_t pagesLeft;
    } cases[] = {
        {"no room for a copy of the register", 0},
        {"room for the copy, not for the new slot", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string host = disk + "host\\";
        MakeFolder(host);
        const std::string original = RegisterFillingPages(1);
        WriteFileBytes(host + kRegisterFile, original);
        // The rest of the disk is taken, but for the pages left.
        const unsigned long long free = FreeBytes(host);
        ASSERT_GE(free, c.pagesLeft * kPage);
        WriteFileBytes(disk + "filler", std::string(free - c.pagesLeft * kPage, 'x'));
        ASSERT_EQ(FreeBytes(host), c.pagesLeft * kPage);

        try {
            RegisterPlugin(host, PluginTarget(host));
            ADD_FAILURE() << "no error raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), UnableToWriteMessage(host) + kRegisterFile);
        }
        EXPECT_EQ(FolderContents(host), (std::map<std::string, std::string>{{kRegisterFile, original}}));

        // With room again the same step succeeds.
        DeleteFileA((disk + "filler").c_str());
        RegisterPlugin(host, PluginTarget(host));
        const auto section = ReadProfile(host + kRegisterFile).at(0);
        ASSERT_GE(section.lines.size(), 2u);
        EXPECT_EQ(section.lines.front(), "plugin1_exe=C:\\Other\\1.exe");
        EXPECT_EQ(section.lines.back(), "plugin" + std::to_string(section.lines.size() - 2) + "_type=" + kPluginType);
        RemoveTree(host);
    }
}

// A plugin file that fits on the disk only in the place of its earlier copy, not beside it: it is
// copied there, as CopyFileA over the earlier copy copies it (without the guarantee of a whole
// file if the setup is killed meanwhile), and nothing is left beside it.
TEST(FullDisk, PluginFileThatFitsOnlyInPlaceOfItsEarlierCopyIsCopiedThere)
{
    const std::string disk = Disk();
    if (disk.empty()) GTEST_SKIP() << "needs a small disk: run as root through tests/small_disk.sh";
    TempFolder setup;
    const std::string newBytes(7 * kPage, 'n');
    const std::string oldBytes(6 * kPage, 'o');
    WriteFileBytes(setup / kPluginFiles[0], newBytes);
    const std::string plugins = disk + "plugins\\";
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "replaced whole where it can" : "plain CopyFileA");
        MakeFolder(plugins);
        WriteFileBytes(plugins + kPluginFiles[0], oldBytes);
        // Room for the new file in the old one's place (its 6 pages and 3 more), not beside it.
        const unsigned long long free = FreeBytes(plugins);
        ASSERT_GE(free, 3 * kPage);
        WriteFileBytes(disk + "filler", std::string(free - 3 * kPage, 'x'));
        const bool copied = whole ? CopyPluginFile(setup / kPluginFiles[0], plugins, kPluginFiles[0], SleepFor)
                                  : CopyFileA((setup / kPluginFiles[0]).c_str(), (plugins + kPluginFiles[0]).c_str(), FALSE) != 0;
        EXPECT_TRUE(copied);
        EXPECT_EQ(FolderContents(plugins), (std::map<std::string, std::string>{{kPluginFiles[0], newBytes}}));
        DeleteFileA((disk + "filler").c_str());
        RemoveTree(plugins);
    }
}
