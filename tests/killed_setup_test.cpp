// A setup killed at any moment while it records the plugin (power cut, task manager, crash)
// leaves the register as it was, or as it was plus the complete new slot: the host never finds it
// empty, cut short or with half a slot.
#include "support/install_fixture.h"

#include <cstdio>
#include <random>

namespace {

// A register of other plugins' slots, and another section of filler keys making it `bytes` long.
std::string RegisterOfSize(int otherSlots, std::size_t bytes)
{
    std::string text = "; kept by the host\r\n[plugins]\r\n";
    for (int slot = 1; slot <= otherSlots; ++slot) {
        const std::string key = "plugin" + std::to_string(slot);
        text += key + "_name=Other " + std::to_string(slot) + "\r\n" + key + "_exe=C:\\Other\\" +
                std::to_string(slot) + ".exe\r\n" + key + "_type=import\r\n";
    }
    text += "[Layout]\r\n";
    for (int line = 1; text.size() < bytes; ++line)
        text += "panel" + std::to_string(line) + "=" + std::string(60, static_cast<char>('a' + line % 26)) + "\r\n";
    return text;
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

} // namespace

class KilledSetup : public InstallFixture {
protected:
    std::string RegisterFile() const { return hostFolder_ + kRegisterFile; }
    std::string HelpCopy() const { return PluginCopy(hostFolder_, kPluginFiles[std::size(kPluginFiles) - 1]); }

    // Starts install_once on the host with the given register and waits until it has copied the
    // plugin files (the help page appears last, just before the register step).
    std::unique_ptr<ChildProcess> StartUntilRegisterStep(const std::string& registerBytes)
    {
        WriteFileBytes(RegisterFile(), registerBytes);
        DeleteFileA(HelpCopy().c_str());
        auto child = std::make_unique<ChildProcess>(setup_ + "install_once.exe",
                                                    std::vector<std::string>{hostFolder_ + "zorvella.exe"});
        const LARGE_INTEGER start = Now();
        while (!FileExists(HelpCopy()) && Seconds(start, Now()) < 20) Sleep(0);
        return child;
    }

    struct Figures {
        int old = 0;
        int oldPlusNew = 0;
        int other = 0;
    };

    // Kills `trials` installs at moments spread over their register step, and sorts what each
    // left behind.
    Figures KillDuringRegisterStep(const std::string& oldRegister, int trials, std::mt19937& random)
    {
        // One complete install gives the register as it must end, and how long its step takes.
        auto complete = StartUntilRegisterStep(oldRegister);
        const LARGE_INTEGER stepStart = Now();
        EXPECT_EQ(complete->Finish(), 0u);
        const double stepSeconds = Seconds(stepStart, Now());
        const std::string newRegister = ReadFileBytes(RegisterFile());
        const auto newProfile = ReadProfile(RegisterFile());
        EXPECT_EQ(Register("plugin4_exe"), PluginTarget(hostFolder_));

        Figures figures;
        std::uniform_real_distribution<double> moment(0.0, stepSeconds);
        for (int trial = 0; trial < trials; ++trial) {
            auto child = StartUntilRegisterStep(oldRegister);
            const double killAfter = moment(random);
            const LARGE_INTEGER start = Now();
            while (Seconds(start, Now()) < killAfter) {
            }
            child->Kill();
            const std::string after = ReadFileBytes(RegisterFile());
            if (after == oldRegister) {
                ++figures.old;
            } else if (after == newRegister || ReadProfile(RegisterFile()) == newProfile) {
                ++figures.oldPlusNew;
            } else {
                ++figures.other;
                ADD_FAILURE() << "killed after " << killAfter * 1000 << " ms, the register holds " << after.size()
                              << " bytes:\n" << after.substr(0, 300);
            }
        }
        std::printf("register of %zu bytes, step of %.0f ms: %d kills, %d left it old, %d old plus the new slot, "
                    "%d something else\n",
                    oldRegister.size(), stepSeconds * 1000, trials, figures.old, figures.oldPlusNew, figures.other);
        std::fflush(stdout);
        return figures;
    }
};

TEST_F(KilledSetup, LeavesTheOldRegisterOrTheOldOnePlusTheWholeNewSlot)
{
    std::mt19937 random(20261215);
    const struct {
        int otherSlots;
        std::size_t bytes;
        int trials;
    } cases[] = {{3, 0, 25}, {3, 2 * 1024 * 1024, 8}};
    for (const auto& c : cases) {
        const std::string oldRegister = RegisterOfSize(c.otherSlots, c.bytes);
        const Figures figures = KillDuringRegisterStep(oldRegister, c.trials, random);
        EXPECT_EQ(figures.other, 0);
        EXPECT_EQ(figures.old + figures.oldPlusNew, c.trials);
    }

    // What the killed runs left beside the register is cleared by the next one, which succeeds.
    WriteFileBytes(RegisterFile(), RegisterOfSize(3, 0));
    ChildProcess next(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
    EXPECT_EQ(next.ReadLines(), kInstalledEvents);
    EXPECT_EQ(next.Finish(), 0u);
    EXPECT_EQ(Register("plugin4_exe"), PluginTarget(hostFolder_));
    auto contents = FolderContents(hostFolder_);
    contents.erase("plugins");
    for (const std::string name : kPluginFiles) contents.erase(PluginCopy("", name));
    contents.erase(kRegisterFile);
    EXPECT_EQ(contents, (std::map<std::string, std::string>{{"zorvella.exe", "MZ host"}}));
}

// A setup killed at any moment while it replaces a large plugin executable (a crash, a forced
// shutdown, the task manager) leaves the earlier copy or the new one, whole: never a file that is
// neither, as CopyFileA over the earlier copy would leave it. The next run removes what a killed
// one left beside it.
TEST_F(KilledSetup, LeavesTheEarlierPluginFileOrTheNewOneWhole)
{
    const std::string newBytes = std::string(16 * 1024 * 1024, 'n') + "new end";
    const std::string oldBytes = std::string(8 * 1024 * 1024, 'o') + "old end";
    WriteFileBytes(setup_ + kPluginFiles[0], newBytes);
    const std::string target = PluginCopy(hostFolder_, kPluginFiles[0]);
    MakeFolder(hostFolder_ + "plugins");
    // Starts install_once with the earlier copy in place; the kills fall anywhere in its run.
    const auto startReplacing = [&] {
        WriteFileBytes(target, oldBytes);
        return std::make_unique<ChildProcess>(setup_ + "install_once.exe",
                                              std::vector<std::string>{hostFolder_ + "zorvella.exe"});
    };
    const LARGE_INTEGER stepStart = Now();
    EXPECT_EQ(startReplacing()->Finish(), 0u);
    const double stepSeconds = Seconds(stepStart, Now());
    ASSERT_EQ(ReadFileBytes(target), newBytes);

    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> moment(0.0, stepSeconds);
    int old = 0;
    int replaced = 0;
    const int trials = 40;
    for (int trial = 0; trial < trials; ++trial) {
        auto child = startReplacing();
        const double killAfter = moment(random);
        const LARGE_INTEGER start = Now();
        while (Seconds(start, Now()) < killAfter) {
        }
        child->Kill();
        const std::string after = ReadFileBytes(target);
        if (after == oldBytes) {
            ++old;
        } else if (after == newBytes) {
            ++replaced;
        } else {
            ADD_FAILURE() << "killed after " << killAfter * 1000 << " ms, the plugin file holds " << after.size()
                          << " bytes";
        }
    }
    std::printf("plugin file of %zu bytes over one of %zu, install of %.0f ms: %d kills, %d "
                "left the earlier copy, %d the new one\n",
                newBytes.size(), oldBytes.size(), stepSeconds * 1000, trials, old, replaced);
    EXPECT_EQ(old + replaced, trials);

    ChildProcess next(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
    EXPECT_EQ(next.ReadLines(), kInstalledEvents);
    EXPECT_EQ(next.Finish(), 0u);
    auto plugins = FolderContents(hostFolder_ + "plugins\\");
    EXPECT_EQ(plugins.erase(kPluginFiles[0]), 1u);
    for (const std::string name : kPluginFiles) plugins.erase(name);
    EXPECT_TRUE(plugins.empty()) << plugins.begin()->first;
}
