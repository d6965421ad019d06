// Two setups recording their plugins in one register at the same time, as when the user starts
// this one twice or another plugin's setup runs alongside: they take turns, so neither update is
// lost and the register is never damaged.
#include "support/install_fixture.h"

#include <cctype>

using ConcurrentSetups = InstallFixture;

namespace {

std::string UpperCase(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TEST_F(ConcurrentSetups, BothPluginsEndUpInTheRegisterAndNothingElseChanges)
{
    // Host paths spelled differently name one register but two plugin target paths (letter case
    // counts in a slot), so each setup must take a slot of its own.
    const std::vector<std::string> hostPaths = {hostFolder_ + "zorvella.exe", UpperCase(hostFolder_) + "zorvella.exe"};
    // Many taken slots make each slot search long, and the setups' steps overlap.
    std::string others = "[plugins]\r\n";
    for (int slot = 1; slot <= 150; ++slot)
        others += "plugin" + std::to_string(slot) + "_exe=C:\\Other\\" + std::to_string(slot) + ".exe\r\n";
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        WriteFileBytes(hostFolder_ + "plugins.ini", others);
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
            EXPECT_EQ(Register((std::string(slot) + "_name").c_str()), "Sarnovel export") << slot;
            EXPECT_EQ(Register((std::string(slot) + "_type").c_str()), "export") << slot;
        }
        EXPECT_EQ(recorded, (std::set<std::string>{hostFolder_ + "plugins\\Kelvarix.exe",
                                                   UpperCase(hostFolder_) + "plugins\\Kelvarix.exe"}));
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
        WriteFileBytes(hostFolder_ + "plugins.ini", others);
        ChildProcess first(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
        ChildProcess second(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
        EXPECT_EQ(first.ReadLines(), kInstalledEvents);
        EXPECT_EQ(second.ReadLines(), kInstalledEvents);
        EXPECT_EQ(Register("plugin1_exe"), "C:\\Other\\a.exe");
        EXPECT_EQ(Register("plugin2_exe"), "C:\\Other\\b.exe");
        EXPECT_EQ(Register("plugin3_exe"), hostFolder_ + "plugins\\Kelvarix.exe");
        EXPECT_EQ(Register("plugin3_type"), "export");
        EXPECT_EQ(Register("plugin4_exe"), "<missing>");
    }
}
