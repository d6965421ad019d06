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
    std::string RegisterFile() const { return hostFolder_ + registerName_; }
    std::string HelpCopy() const { return PluginCopy(hostFolder_, kPluginFiles[std::size(kPluginFiles) - 1]); }

    // Starts install_once on the host with the given register and waits until it has copied the
    // plugin files (the help page appears last, just before the register step).
    std::unique_ptr<ChildProcess> StartUntilRegisterStep(const std::string& registerBytes)
    {
        WriteFileBytes(RegisterFile(), registerBytes);
        if (plantLeftOvers_) PlantReadOnlyLeftOvers();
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
        EXPECT_EQ(ProfileValue(RegisterFile(), kRegisterSection, "plugin4_exe"), PluginTarget(hostFolder_));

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

    // What a run from a CD leaves when it is cut short: its copies, read-only as their sources.
    void PlantReadOnlyLeftOvers()
    {
        const std::string plugins = hostFolder_ + "plugins\\";
        for (const std::string& leftOver : {RegisterFile() + ".instplug.tmp", plugins + kPluginFiles[0] + ".instplug.tmp"}) {
            SetFileAttributesA(leftOver.c_str(), FILE_ATTRIBUTE_NORMAL);
            WriteFileBytes(leftOver, "left by a run cut short");
            SetReadOnly(leftOver, true);
        }
    }

    // Nothing of the program's own stands in the host folder or its plugins folder.
    void ExpectNothingOfItsOwnLeft()
    {
        for (const std::string& folder : {hostFolder_, hostFolder_ + "plugins\\"}) {
            for (const auto& [file, bytes] : FolderContents(folder))
                EXPECT_EQ(file.find(".instplug"), std::string::npos) << folder << file;
        }
    }

    std::string registerName_ = kRegisterFile;
    bool plantLeftOvers_ = false;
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

// The same where the register is stored in other letter case, where read-only left-overs of a run
// cut short stand under the program's own names, and while a scanner opens every new file in the
// host and plugins folders for 50 ms, letting others read and write it, or only read it. After the
// next complete install nothing of the program's own is left.
TEST_F(KilledSetup, LeavesTheOldRegisterOrTheWholeNewSlotWhateverStandsAround)
{
    std::mt19937 random(20261231);
    std::string upper = kRegisterFile;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const struct {
        const char* what;
        std::string registerName;
        bool leftOvers;
        const char* scanner; // its sharing, or nullptr for none
    } cases[] = {
        {"register stored in other letter case", upper, false, nullptr},
        {"read-only left-overs under the program's own names", kRegisterFile, true, nullptr},
        {"a scanner that lets others read and write", kRegisterFile, false, "rw"},
        {"a scanner that lets others only read", kRegisterFile, false, "r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        MakeFolder(hostFolder_ + "plugins");
        registerName_ = c.registerName;
        plantLeftOvers_ = c.leftOvers;
        std::unique_ptr<ChildProcess> scanner;
        if (c.scanner) {
            const std::string host = hostFolder_.substr(0, hostFolder_.size() - 1);
            scanner = std::make_unique<ChildProcess>(setup_ + "scanner.exe",
                                                     std::vector<std::string>{c.scanner, host, host + "\\plugins"});
            ASSERT_EQ(scanner->ReadLine(), "scanning");
        }
        const std::string oldRegister = RegisterOfSize(3, 2 * 1024 * 1024);
        const int trials = 6;
        const Figures figures = KillDuringRegisterStep(oldRegister, trials, random);
        EXPECT_EQ(figures.other, 0);
        EXPECT_EQ(figures.old + figures.oldPlusNew, trials);

        plantLeftOvers_ = false;
        WriteFileBytes(RegisterFile(), oldRegister);
        ChildProcess next(setup_ + "install_once.exe", {hostFolder_ + "zorvella.exe"});
        EXPECT_EQ(next.ReadLines(), kInstalledEvents);
        EXPECT_EQ(next.Finish(), 0u);
        EXPECT_EQ(ProfileValue(RegisterFile(), kRegisterSection, "plugin4_exe"), PluginTarget(hostFolder_));
        if (scanner) {
            EXPECT_EQ(scanner->Finish(), 0u);
            std::printf("the scanner held %s files\n", scanner->ReadLine().c_str());
        }
        EXPECT_EQ(FolderContents(hostFolder_).count(c.registerName), 1u);
        ExpectNothingOfItsOwnLeft();
    }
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
