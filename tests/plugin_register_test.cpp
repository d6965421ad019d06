#include "install/plugin_register.h"

#include "platform/errors.h"
#include "platform/unique_handle.h"
#include "support/install_fixture.h"
#include "support/profile.h"
#include "support/registering.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>

using install::RegisterPath;
using platform::FileHandle;

namespace {

const std::string kTarget = std::string("C:\\Host\\plugins\\") + kPluginFiles[0];

// Slots 1 to 1000 all name other plugins.
std::string FullRegister()
{
    std::string full = "[plugins]\r\n";
    for (int slot = 1; slot <= 1000; ++slot)
        full += "plugin" + std::to_string(slot) + "_exe=C:\\Other\\" + std::to_string(slot) + ".exe\r\n";
    return full;
}

// As many slots naming other plugins, from slot 1 up.
std::vector<std::string> OtherPlugins(int count)
{
    std::vector<std::string> exes;
    for (int slot = 1; slot <= count; ++slot) exes.push_back("C:\\Other\\" + std::to_string(slot) + ".exe");
    return exes;
}

// The path with '/' for every '\\'.
std::string Slashed(std::string path)
{
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
}

} // namespace

class PluginRegister : public testing::Test {
protected:
    std::string Key(int slot, const char* suffix) const
    {
        return ProfileValue(host_ / kRegisterFile, "plugins", "plugin" + std::to_string(slot) + suffix);
    }
    void ExpectSlotHoldsThePlugin(int slot) const
    {
        EXPECT_EQ(Key(slot, "_name"), kPluginName) << "slot " << slot;
        EXPECT_EQ(Key(slot, "_exe"), kTarget) << "slot " << slot;
        EXPECT_EQ(Key(slot, "_type"), kPluginType) << "slot " << slot;
    }

    TempFolder host_;
};

TEST(RegisterPath, LeadsTheProfileFunctionsIntoTheHostFolderOrTheCurrentOne)
{
    EXPECT_EQ(RegisterPath("C:\\Host\\"), "C:\\Host\\" + std::string(kRegisterFile));
    EXPECT_EQ(RegisterPath("..\\"), "..\\" + std::string(kRegisterFile));
    EXPECT_EQ(RegisterPath(""), ".\\" + std::string(kRegisterFile));
    EXPECT_EQ(RegisterPath("C:"), "C:.\\" + std::string(kRegisterFile));
}

TEST_F(PluginRegister, NoRegisterFileCreatesItWithSlotOne)
{
    RegisterPlugin(host_.Path(), kTarget);
    ExpectSlotHoldsThePlugin(1);
    EXPECT_EQ(Key(2, "_exe"), "<missing>");
}

TEST_F(PluginRegister, TakesTheFirstFreeSlotOrTheOneAlreadyNamingThePlugin)
{
    const struct {
        const char* what;
        std::vector<std::string> exes;
        int slotTaken;
    } cases[] = {
        {"own slot after others", {"C:\\A\\a.exe", "C:\\B\\b.exe", kTarget}, 3},
        {"a free slot comes before the own one", {"C:\\A\\a.exe", "", kTarget}, 2},
        {"letter case counts", {"c:\\host\\plugins\\kelvarix.exe"}, 2},
        {"separators are not normalised", {Slashed(kTarget)}, 2},
        {"two-digit slot numbers", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 10},
        {"the last slot is one too", OtherPlugins(999), 1000},
    };
    for (const auto& c : cases) {
        TempFolder host;
        WriteFileBytes(host / kRegisterFile, RegisterWithExes(c.exes));
        RegisterPlugin(host.Path(), kTarget);
        const auto key = [&](int slot, const char* suffix) {
            return ProfileValue(host / kRegisterFile, "plugins", "plugin" + std::to_string(slot) + suffix);
        };
        EXPECT_EQ(key(c.slotTaken, "_name"), kPluginName) << c.what;
        EXPECT_EQ(key(c.slotTaken, "_exe"), kTarget) << c.what;
        EXPECT_EQ(key(c.slotTaken, "_type"), kPluginType) << c.what;
        // Every other slot keeps what it held.
        int slot = 0;
        for (const std::string& exe : c.exes) {
            if (++slot == c.slotTaken) continue;
            EXPECT_EQ(key(slot, "_exe"), exe) << c.what << ", slot " << slot;
            EXPECT_EQ(key(slot, "_type"), "import") << c.what << ", slot " << slot;
        }
        EXPECT_EQ(key(std::max(c.slotTaken, slot) + 1, "_exe"), "<missing>") << c.what << ": a slot too many";
        EXPECT_EQ(ProfileValue(host / kRegisterFile, "plugins", "plugin010_exe"), "<missing>") << c.what;
    }
}

TEST_F(PluginRegister, KeepsEverythingElseInTheFile)
{
    const std::string original = "; written by hand\r\n"
                                 "[General]\r\n"
                                 "plugin1_exe=not in the plugins section\r\n"
                                 "\r\n"
                                 "[plugins]\r\n"
                                 "plugin1_name=Old entry\r\n"
                                 "plugin1_exe=\r\n"
                                 "plugin1_type=import\r\n"
                                 "plugin1001_exe=beyond the last slot\r\n"
                                 "view=large\r\n"
                                 "[Tail]\r\n"
                                 "x = 1\r\n";
    WriteFileBytes(host_ / kRegisterFile, original);
    RegisterPlugin(host_.Path(), kTarget);

    ExpectSlotHoldsThePlugin(1);
    const std::string ini = host_ / kRegisterFile;
    EXPECT_EQ(ProfileValue(ini, "General", "plugin1_exe"), "not in the plugins section");
    EXPECT_EQ(ProfileValue(ini, "plugins", "plugin1001_exe"), "beyond the last slot");
    EXPECT_EQ(ProfileValue(ini, "plugins", "view"), "large");
    EXPECT_EQ(ProfileValue(ini, "Tail", "x"), "1");
    const std::string after = ReadFileBytes(ini);
    EXPECT_NE(after.find("; written by hand"), std::string::npos) << after;
    EXPECT_EQ(after.find("Old entry"), std::string::npos) << after;
}

TEST_F(PluginRegister, AllSlotsTakenRaisesAndLeavesTheFileUnchanged)
{
    const std::string full = FullRegister();
    WriteFileBytes(host_ / kRegisterFile, full);

    EXPECT_EQ(ErrorOfRegistering(host_.Path(), kTarget), NoFreeSlotMessage(host_ / kRegisterFile));
    EXPECT_EQ(ReadFileBytes(host_ / kRegisterFile), full);
}

TEST_F(PluginRegister, FailedWriteRaisesWithTheRegisterPath)
{
    MakeFolder(host_ / kRegisterFile);
    EXPECT_EQ(ErrorOfRegistering(host_.Path(), kTarget), UnableToWriteMessage(host_ / kRegisterFile));
}

// As root Wine writes into a read-only file, and a rename replaces one: the register must still
// be refused, as every user is refused on Windows.
TEST_F(PluginRegister, ReadOnlyRegisterRaisesAndStaysAsItWas)
{
    const std::string original = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(host_ / kRegisterFile, original);
    SetReadOnly(host_ / kRegisterFile, true);
    EXPECT_EQ(ErrorOfRegistering(host_.Path(), kTarget), UnableToWriteMessage(host_ / kRegisterFile));
    EXPECT_NE(GetFileAttributesA((host_ / kRegisterFile).c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    SetReadOnly(host_ / kRegisterFile, false);
    EXPECT_EQ(FolderContents(host_.Path()), (std::map<std::string, std::string>{{kRegisterFile, original}}));
}

// The register is changed in a copy beside it: however the step ends, no copy is left there.
TEST_F(PluginRegister, LeavesNoCopyBesideTheRegister)
{
    const struct {
        const char* what;
        std::string before;
        bool raises;
    } cases[] = {
        {"no register yet", "", false},
        {"a slot is free", RegisterWithExes({"C:\\Other\\other.exe"}), false},
        {"every slot taken", FullRegister(), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder host;
        if (!c.before.empty()) WriteFileBytes(host / kRegisterFile, c.before);
        EXPECT_EQ(ErrorOfRegistering(host.Path(), kTarget) != "<no error>", c.raises);
        const auto contents = FolderContents(host.Path());
        EXPECT_EQ(contents.size(), 1u);
        EXPECT_EQ(contents.count(kRegisterFile), 1u);
        EXPECT_EQ(ProfileValue(host / kRegisterFile, "plugins", "plugin1_exe"),
                  c.raises ? "C:\\Other\\1.exe" : c.before.empty() ? kTarget : "C:\\Other\\other.exe");
    }
}

// A run killed while it changed its copy leaves that copy behind, under the one name the program
// gives its copies of this register. The next run never reads it as a register and removes it:
// that name only, never a file of another name, however alike.
TEST_F(PluginRegister, CopyLeftByAKilledRunIsRemovedAndNeverRead)
{
    const std::string left = "[plugins]\r\nplugin1_name=Half written\r\nplugin1_exe=C:\\Killed\\run.exe\r\n";
    const std::string name = kRegisterFile;
    const std::map<std::string, std::string> unrelated = {
        {name + ".instplug-1A2B.tmp", "an older program's name"}, {name + ".instplug.tmp.bak", "longer"},
        {name + ".tmp", "the host's own"}, {"other.ini.instplug.tmp", "another file's"},
        {name + ".instplug.txt", "not .tmp"}, {"~wu1A2B.tmp", "another program's"}};
    for (const auto& [file, bytes] : unrelated) WriteFileBytes(host_ / file, bytes);
    for (int i = 0; i < 1000; ++i) WriteFileBytes(host_ / (name + ".instplug-" + std::to_string(i) + ".tmp"), "x");
    WriteFileBytes(host_ / (name + ".instplug.tmp"), left);
    const std::string original = RegisterWithExes({"C:\\Other\\other.exe"});
    WriteFileBytes(host_ / name, original);

    RegisterPlugin(host_.Path(), kTarget);
    EXPECT_EQ(Key(1, "_exe"), "C:\\Other\\other.exe");
    ExpectSlotHoldsThePlugin(2);
    auto contents = FolderContents(host_.Path());
    EXPECT_EQ(contents.erase(name), 1u);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(contents.erase(name + ".instplug-" + std::to_string(i) + ".tmp"), 1u);
    EXPECT_EQ(contents, unrelated);
}

// Files of other programs that look like temporary files are theirs: whichever way the step ends,
// and on every path it takes, they stay as they were.
TEST_F(PluginRegister, OtherProgramsTemporaryFilesSurviveEveryPath)
{
    const std::map<std::string, std::string> theirs = {
        {"~wu1.tmp", "one"}, {"~wuFFFF.tmp", "four"}, {"~wu12AB.TMP", "upper-case"}, {"~wu7.tmp", "read-only"}};
    const struct {
        const char* what;
        std::string before;
        bool held;
        std::string error;
    } cases[] = {
        {"a copy replaces the register", RegisterWithExes({"C:\\Other\\other.exe"}), false, ""},
        {"no register yet", "", false, ""},
        {"no free plugin slot", FullRegister(), false, kNoFreeSlotPrefix},
        {"held open, written in place", RegisterWithExes({"C:\\Other\\other.exe"}), true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder host;
        for (const auto& [name, bytes] : theirs) WriteFileBytes(host / name, bytes);
        SetReadOnly(host / "~wu7.tmp", true);
        if (!c.before.empty()) WriteFileBytes(host / kRegisterFile, c.before);
        FileHandle holder(c.held ? CreateFileA((host / kRegisterFile).c_str(), GENERIC_READ | GENERIC_WRITE,
                                               FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr)
                                 : INVALID_HANDLE_VALUE);
        const std::string error = ErrorOfRegistering(host.Path(), kTarget);
        holder.Reset();
        EXPECT_EQ(error, c.error.empty() ? "<no error>" : c.error + (host / kRegisterFile));
        EXPECT_NE(GetFileAttributesA((host / "~wu7.tmp").c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        SetReadOnly(host / "~wu7.tmp", false);
        auto contents = FolderContents(host.Path());
        EXPECT_EQ(contents.erase(kRegisterFile), 1u);
        EXPECT_EQ(contents, theirs);
    }
}

TEST_F(PluginRegister, EmptyOrDriveOnlyHostFolderWritesInTheCurrentFolder)
{
    char windowsFolder[MAX_PATH];
    ASSERT_NE(GetWindowsDirectoryA(windowsFolder, MAX_PATH), 0u);
    const std::string inWindows = std::string(windowsFolder) + "\\" + kRegisterFile;
    ASSERT_FALSE(FileExists(inWindows));

    const std::string drive = host_.Path().substr(0, 2);
    for (const std::string& hostFolder : {std::string(), drive}) {
        TempFolder current;
        const CurrentFolder inCurrent(current.Path());
        RegisterPlugin(hostFolder, PluginTarget(""));
        EXPECT_EQ(ProfileValue(current / kRegisterFile, "plugins", "plugin1_exe"), PluginTarget(""))
            << "host folder '" << hostFolder << "'";
        EXPECT_FALSE(FileExists(inWindows)) << "host folder '" << hostFolder << "'";
    }
}
