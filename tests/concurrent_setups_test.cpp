// Two setups recording their plugins in one register at the same time, as when the user starts
// this one twice or another plugin's setup runs alongside: they take turns, so neither update is
// lost and the register is never damaged.
#include "support/install_fixture.h"
#include "support/linux_side.h"

#include <cctype>

using ConcurrentSetups = InstallFixture;

namespace {

std::string UpperCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Slots 1 to `count` taken by other plugins: each slot search reads them all, and two setups'
// steps overlap.
std::string OtherSlots(int count)
{
    std::string others = "[plugins]\r\n";
    for (int slot = 1; slot <= count; ++slot)
        others += "plugin" + std::to_string(slot) + "_exe=C:\\Other\\" + std::to_string(slot) + ".exe\r\n";
    return others;
}

} // namespace

TEST_F(ConcurrentSetups, BothPluginsEndUpInTheRegisterAndNothingElseChanges)
{
    // Host paths spelled differently name one register but two plugin target paths (letter case
    // counts in a slot), so each setup must take a slot of its own.
    const std::vector<std::string> hostPaths = {hostFolder_ + "zorvella.exe", UpperCase(hostFolder_) + "zorvella.exe"};
    const std::string others = OtherSlots(150);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFileBytes(hostFolder_ + kRegisterFile, others);
        std::vector<std::unique_ptr<ChildProcess>> setups;
        for (const std::string& hostPath : hostPaths)
            setups.push_back(std::make_unique<ChildProcess>(setup_ + "install_once.exe", std::vector<std::string>{hostPath}));
        for (auto& setup : setups) {
            EXPECT_EQ(setup->ReadLines(), kInstalledEvents);
            EXPECT_EQ(setup->Finish(), 0u);
        }

        std::set<std::string> recorded;
        for (const char* slot : {"plugin151", "plugin152"}) {
            const std::string exe = Register((std::string(slot) + "_exe").c_str());
            recorded.insert(exe);
            EXPECT_EQ(Register((std::string(slot) + "_name").c_str()), kPluginName) << slot;
            EXPECT_EQ(Register((std::string(slot) + "_type").c_str()), kPluginType) << slot;
        }
        EXPECT_EQ(recorded, (std::set<std::string>{PluginTarget(hostFolder_),
                                                   PluginTarget(UpperCase(hostFolder_))}));
        EXPECT_EQ(Register("plugin153_exe"), "<missing>");
        for (int slot : {1, 75, 150})
            EXPECT_EQ(Register(("plugin" + std::to_string(slot) + "_exe").c_str()),
                      "C:\\Other\\" + std::to_string(slot) + ".exe");
    }
}

TEST_F(ConcurrentSetups, TheSameSetupTwiceKeepsOneSlot)
{
    const std::string others = RegisterWithExes({"C:\\Other\\a.exe", "C:\\Other\\b.exe"});
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFileBytes(hostFolder_ + kRegisterFile, others);
        ChildProcess first(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
        ChildProcess second(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
        EXPECT_EQ(first.ReadLines(), kInstalledEvents);
        EXPECT_EQ(second.ReadLines(), kInstalledEvents);
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\a.exe");
        EXPECT_EQ(Register("plugin2_exe"), "C:\\Other\\b.exe");
        EXPECT_EQ(Register("plugin3_exe"), PluginTarget(hostFolder_));
        EXPECT_EQ(Register("plugin3_type"), kPluginType);
        EXPECT_EQ(Register("plugin4_exe"), "<missing>");
    }
}

namespace {

// A drive letter of its own for a folder, made in the Wine prefix's dosdevices, for the object's life.
class SecondDrive {
public:
    explicit SecondDrive(const std::string& folder) : folder_(folder)
    {
        for (const char letter : std::string("YXWVUT")) {
            const std::string root = std::string(1, letter) + ":\\";
            if (GetDriveTypeA(root.c_str()) != DRIVE_NO_ROOT_DIR) continue;
            link_ = std::string("$WINEPREFIX/dosdevices/") + static_cast<char>(letter - 'A' + 'a') + ":";
            RunOnLinuxSide("ln -s $PWD " + link_, folder_);
            root_ = root;
            return;
        }
    }
    ~SecondDrive()
    {
        if (!link_.empty()) RunOnLinuxSide("rm -f " + link_, folder_);
    }
    SecondDrive(const SecondDrive&) = delete;
    SecondDrive& operator=(const SecondDrive&) = delete;

    // "Y:\" or the like, empty when none was free.
    const std::string& Root() const { return root_; }

private:
    std::string folder_;
    std::string link_;
    std::string root_;
};

} // namespace

// Eight setups at once, each given the host folder spelled its own way: letter case, "." and ".."
// in the path, and two other drive letters that lead to the same folder. They take turns on the
// one register, and neither removes the other's copy: every plugin target path gets a slot.
TEST_F(ConcurrentSetups, EightSpellingsOfOneFolderAtOnceAllInstall)
{
    const SecondDrive drive(hostFolder_);
    const SecondDrive otherDrive(hostFolder_);
    ASSERT_FALSE(drive.Root().empty());
    ASSERT_FALSE(otherDrive.Root().empty());
    ASSERT_TRUE(FileExists(drive.Root() + "zorvella.exe"));
    const std::vector<std::string> folders = {hostFolder_,
                                              UpperCase(hostFolder_),
                                              hostFolder_ + ".\\",
                                              hostFolder_ + "..\\Zorvella\\",
                                              UpperCase(hostFolder_) + ".\\",
                                              drive.Root(),
                                              drive.Root() + ".\\",
                                              otherDrive.Root()};
    const std::string others = OtherSlots(150);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFileBytes(hostFolder_ + kRegisterFile, others);
        std::vector<std::unique_ptr<ChildProcess>> setups;
        for (const std::string& folder : folders)
            setups.push_back(std::make_unique<ChildProcess>(setup_ + "install_once.exe",
                                                            std::vector<std::string>{folder + "zorvella.exe"}));
        std::set<std::string> expected;
        for (std::size_t i = 0; i < folders.size(); ++i) {
            EXPECT_EQ(setups[i]->ReadLines(), kInstalledEvents) << folders[i];
            EXPECT_EQ(setups[i]->Finish(), 0u) << folders[i];
            expected.insert(PluginTarget(folders[i]));
        }
        std::set<std::string> recorded;
        for (int slot = 151; slot < 151 + static_cast<int>(folders.size()); ++slot)
            recorded.insert(Register(("plugin" + std::to_string(slot) + "_exe").c_str()));
        EXPECT_EQ(recorded, expected);
        EXPECT_EQ(Register(("plugin" + std::to_string(151 + folders.size()) + "_exe").c_str()), "<missing>");
        EXPECT_EQ(Register("plugin150_exe"), "C:\\Other\\150.exe");
    }
}
