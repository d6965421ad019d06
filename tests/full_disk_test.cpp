// A nearly full disk while the register is changed or a plugin file replaced: never worse than the
// plain calls. The profile functions report success on a full disk while leaving the file cut
// short, so the step keeps room for what they write: room for a copy -> the copy; room only for
// the result -> in place; not even that -> the write error with the register as it was.
#include "install/plugin_file.h"
#include "install/plugin_register.h"
#include "platform/errors.h"
#include "support/install_fixture.h"
#include "support/profile.h"
#include "support/replaced_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>

using install::CopyPluginFile;
using install::RecordPlugin;
using platform::SleepFor;
using replace::Replaced;

namespace {

constexpr std::size_t kPage = 4096;

std::string Disk()
{
    const char* disk = std::getenv("INSTPLUG_SMALL_DISK");
    return disk ? disk : "";
}

// A register of three other plugins and a section of the host's whose size is just under a whole
// number of pages: the new slot makes it need one more.
std::string RegisterFillingPages(std::size_t pages)
{
    std::string text = "[plugins]\r\n";
    for (int slot = 1; slot <= 3; ++slot)
        text += "plugin" + std::to_string(slot) + "_exe=C:\\Other\\" + std::to_string(slot) + ".exe\r\n";
    text += "[host]\r\n";
    for (int line = 1; text.size() < pages * kPage - 200; ++line) text += "setting" + std::to_string(line) + "=on\r\n";
    return text + std::string(pages * kPage - 2 - text.size(), ';') + "\r\n";
}

unsigned long long FreeBytes(const std::string& folder)
{
    ULARGE_INTEGER free{};
    GetDiskFreeSpaceExA(folder.c_str(), &free, nullptr, nullptr);
    return free.QuadPart;
}

// Takes the disk's room but for `left` bytes, for the life of the object.
class Filler {
public:
    Filler(const std::string& disk, unsigned long long left) : path_(disk + "filler")
    {
        const unsigned long long free = FreeBytes(disk);
        EXPECT_GE(free, left);
        WriteFileBytes(path_, std::string(free - left, 'x'));
        EXPECT_EQ(FreeBytes(disk), left);
    }
    ~Filler() { DeleteFileA(path_.c_str()); }
    Filler(const Filler&) = delete;
    Filler& operator=(const Filler&) = delete;

private:
    std::string path_;
};

} // namespace

TEST(FullDisk, RegisterGoesThroughACopyInPlaceOrNotAtAllByTheRoomLeft)
{
    const std::string disk = Disk();
    if (disk.empty()) GTEST_SKIP() << "needs a small disk: run as root through tests/small_disk.sh";
    const std::size_t pages = 25; // a register of 100 KiB
    const struct {
        const char* what;
        std::size_t pagesLeft;
        Replaced path;
    } cases[] = {
        {"room for a copy", pages + 2, kWhole},
        {"room for half a copy", pages / 2, InPlaceBecause(Replaced::Why::NoRoomForCopy)},
        {"room for the new slot only", 1, InPlaceBecause(Replaced::Why::NoRoomForCopy)},
        {"no room at all", 0, FailedBecause(Replaced::Why::NoRoom)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string host = disk + "host\\";
        MakeFolder(host);
        const std::string original = RegisterFillingPages(pages);
        WriteFileBytes(host + kRegisterFile, original);
        {
            const Filler filler(disk, c.pagesLeft * kPage);
            EXPECT_EQ(RecordPlugin(host, PluginTarget(host)), c.path);
        }
        if (c.path.how == Replaced::How::Failed) {
            EXPECT_EQ(FolderContents(host), (std::map<std::string, std::string>{{kRegisterFile, original}}));
        } else {
            const auto section = ReadProfile(host + kRegisterFile).at(0);
            ASSERT_EQ(section.lines.size(), 6u);
            EXPECT_EQ(section.lines.front(), "plugin1_exe=C:\\Other\\1.exe");
            EXPECT_EQ(section.lines.back(), std::string("plugin4_type=") + kPluginType);
            EXPECT_EQ(ProfileValue(host + kRegisterFile, "host", "setting1"), "on");
            EXPECT_EQ(FolderContents(host).size(), 1u);
        }
        RemoveTree(host);
    }
}

// With no room at all the install ends with the write error, which carries the system's code.
TEST(FullDisk, NoRoomAtAllRaisesTheWriteErrorWithTheDiskFullCode)
{
    const std::string disk = Disk();
    if (disk.empty()) GTEST_SKIP() << "needs a small disk: run as root through tests/small_disk.sh";
    const std::string host = disk + "host\\";
    MakeFolder(host);
    WriteFileBytes(host + kRegisterFile, RegisterFillingPages(2));
    const Filler filler(disk, 0);
    try {
        RegisterPlugin(host, PluginTarget(host));
        ADD_FAILURE() << "no error raised";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), UnableToWriteMessage(host + kRegisterFile));
        EXPECT_EQ(e.ErrorCode(), static_cast<unsigned long>(ERROR_DISK_FULL));
    }
    RemoveTree(host);
}

// A plugin file that fits on the disk only in the place of its earlier copy is copied there, as
// CopyFileA over the earlier copy copies it; one that fits not even there leaves the earlier copy
// whole, where CopyFileA would leave the new one cut short. Nothing is left beside it.
TEST(FullDisk, PluginFileGoesInPlaceWhereItFitsOnlyThereAndLeavesTheOldOneWholeWhereItFitsNowhere)
{
    const std::string disk = Disk();
    if (disk.empty()) GTEST_SKIP() << "needs a small disk: run as root through tests/small_disk.sh";
    TempFolder setup;
    const std::string newBytes(7 * kPage, 'n');
    WriteFileBytes(setup / kPluginFiles[0], newBytes);
    const std::string plugins = disk + "plugins\\";
    const std::string oldBytes(6 * kPage, 'o');
    const struct {
        const char* what;
        std::size_t pagesLeft;
        Replaced path;
        std::string after;
        bool plainWhole; // whether CopyFileA leaves the new file whole
    } cases[] = {
        {"room in the earlier copy's place", 3, InPlaceBecause(Replaced::Why::NoRoomForCopy), newBytes, true},
        {"room nowhere", 0, FailedBecause(Replaced::Why::NoRoom), oldBytes, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const bool whole : {true, false}) {
            MakeFolder(plugins);
            WriteFileBytes(plugins + kPluginFiles[0], oldBytes);
            {
                const Filler filler(disk, c.pagesLeft * kPage);
                if (whole) {
                    EXPECT_EQ(CopyPluginFile(setup / kPluginFiles[0], plugins, kPluginFiles[0], SleepFor), c.path);
                } else {
                    CopyFileA((setup / kPluginFiles[0]).c_str(), (plugins + kPluginFiles[0]).c_str(), FALSE);
                }
            }
            const auto contents = FolderContents(plugins);
            EXPECT_EQ(contents.size(), 1u);
            if (whole) {
                EXPECT_EQ(contents.at(kPluginFiles[0]), c.after);
            } else {
                const std::string plain = contents.at(kPluginFiles[0]);
                EXPECT_EQ(plain == newBytes, c.plainWhole) << "plain CopyFileA left " << plain.size() << " bytes";
                EXPECT_NE(plain, oldBytes) << "plain CopyFileA";
            }
            RemoveTree(plugins);
        }
    }
}
