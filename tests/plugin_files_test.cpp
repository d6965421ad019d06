// Each plugin file replaced whole, against a plain CopyFileA over its target, situation by
// situation as a user meets them: the same answer and the same files, and nothing of the setup's
// own left beside them.
#include "install/install_command.h"
#include "install/plugin_file.h"
#include "support/child_process.h"
#include "support/linux_side.h"
#include "support/replaced_text.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

using install::CopyPluginFile;
using install::SetupFolder;
using platform::SleepFor;
using replace::Replaced;

namespace {

const std::string kOldBytes = "MZ the earlier plugin, still installed";
const std::string kNewBytes = "MZ the new plugin\x00\x01 from the setup folder";
constexpr char kName[] = "Plugin.exe";

// A situation: what lies at the target before the copy, and what holds it meanwhile; and how the
// copy must go.
struct Situation {
    const char* what;
    Replaced path;
    // Prepares the folder (ending in '\'); yields a program that holds the target, or none.
    std::function<std::unique_ptr<ChildProcess>(const std::string& folder)> prepare;
};

std::unique_ptr<ChildProcess> Held(const std::string& path, const char* access, const char* sharing)
{
    auto holder = std::make_unique<ChildProcess>(SetupFolder() + "hold_file.exe",
                                                 std::vector<std::string>{path, access, sharing});
    EXPECT_EQ(holder->ReadLine(), "held");
    return holder;
}

struct Outcome {
    bool copied = false;
    Replaced path;
    std::map<std::string, std::string> files;
    // What a holder of the target read through its handle at the end.
    std::string seenByHolder;
};

Outcome Copied(const Situation& situation, const std::function<Replaced(const std::string& folder)>& copy)
{
    TempFolder root;
    const std::string folder = root / "plugins\\";
    MakeFolder(folder);
    WriteFileBytes(root / "source.exe", kNewBytes);
    std::unique_ptr<ChildProcess> holder = situation.prepare(folder);
    Outcome outcome;
    outcome.path = copy(folder);
    outcome.copied = outcome.path.how != Replaced::How::Failed;
    if (holder) {
        EXPECT_EQ(holder->Finish(), 0u);
        for (const std::string& line : holder->ReadLines()) outcome.seenByHolder += line;
    }
    outcome.files = FolderContents(root.Path());
    return outcome;
}

} // namespace

TEST(PluginFiles, EachSituationEndsAsCopyFileAOverTheTargetWould)
{
    const auto earlier = [](const std::string& folder) { WriteFileBytes(folder + kName, kOldBytes); };
    const Situation situations[] = {
        {"no earlier copy", kWhole, [](const std::string&) { return std::unique_ptr<ChildProcess>(); }},
        {"an earlier copy", kWhole,
         [&](const std::string& folder) {
             earlier(folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"an earlier copy held by a reader that lets nobody write", FailedBecause(Replaced::Why::Busy),
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "read", "none");
         }},
        {"an earlier copy held by a reader that lets others read and write", InPlaceBecause(Replaced::Why::KeptOpen),
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "read", "rw");
         }},
        // Wine refuses a rename over a file that any handle holds without delete sharing, this
        // one too; Windows would let it through, and the copy would go whole.
        {"an earlier copy held for its attributes only", InPlaceBecause(Replaced::Why::KeptOpen),
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "attributes", "none");
         }},
        {"an earlier copy with a second hard link", InPlaceBecause(Replaced::Why::Linked),
         [&](const std::string& folder) {
             earlier(folder);
             EXPECT_TRUE(CreateHardLinkA((folder + "second.exe").c_str(), (folder + kName).c_str(), nullptr));
             return std::unique_ptr<ChildProcess>();
         }},
        {"a symbolic link to an earlier copy", InPlaceBecause(Replaced::Why::Linked),
         [&](const std::string& folder) {
             WriteFileBytes(folder + "real.exe", kOldBytes);
             RunOnLinuxSide(std::string("ln -s real.exe ") + kName, folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"an earlier copy stored in other letter case", kWhole,
         [](const std::string& folder) {
             WriteFileBytes(folder + "plugin.EXE", kOldBytes);
             return std::unique_ptr<ChildProcess>();
         }},
        {"a link that leads nowhere yet", InPlaceBecause(Replaced::Why::Linked),
         [](const std::string& folder) {
             RunOnLinuxSide(std::string("ln -s new.exe ") + kName, folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"a link to another program's file under the copy's name", kWhole,
         [&](const std::string& folder) {
             earlier(folder);
             WriteFileBytes(folder + "..\\victim.txt", "another program's file");
             RunOnLinuxSide(std::string("ln -s ../victim.txt ") + kName + ".instplug.tmp", folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"a link to another program's file under the lock's name", kWhole,
         [&](const std::string& folder) {
             earlier(folder);
             WriteFileBytes(folder + "..\\victim.txt", "another program's file");
             RunOnLinuxSide(std::string("ln -s ../victim.txt ") + kName + ".instplug.lock", folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"a folder of that name", FailedBecause(Replaced::Why::ReadOnly),
         [](const std::string& folder) {
             MakeFolder(folder + kName);
             return std::unique_ptr<ChildProcess>();
         }},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.what);
        const Outcome whole = Copied(situation, [](const std::string& folder) {
            return CopyPluginFile(folder + "..\\source.exe", folder, kName, SleepFor);
        });
        const Outcome plain = Copied(situation, [](const std::string& folder) {
            const bool copied = CopyFileA((folder + "..\\source.exe").c_str(), (folder + kName).c_str(), FALSE) != 0;
            return copied ? InPlaceBecause(Replaced::Why::None) : FailedBecause(Replaced::Why::WriteFailed);
        });
        EXPECT_EQ(whole.path, situation.path);
        EXPECT_EQ(whole.copied, plain.copied);
        EXPECT_EQ(whole.files, plain.files);
        EXPECT_EQ(whole.seenByHolder, plain.seenByHolder);
    }
}

// The source is missing: nothing is copied, and nothing of the setup's own is left beside the
// target.
TEST(PluginFiles, AMissingSourceLeavesTheTargetAndNothingBeside)
{
    TempFolder root;
    const std::string folder = root / "plugins\\";
    MakeFolder(folder);
    WriteFileBytes(folder + kName, kOldBytes);
    EXPECT_EQ(CopyPluginFile(root / "missing.exe", folder, kName, SleepFor), FailedBecause(Replaced::Why::WriteFailed));
    EXPECT_EQ(FolderContents(folder), (std::map<std::string, std::string>{{kName, kOldBytes}}));
}

// A plugin file copied from a read-only source (a CD, a mounted image) is not read-only in the
// plugins folder, where it would refuse the next install's copy; it takes the source's other
// attributes, as CopyFileA gives them.
TEST(PluginFiles, AReadOnlySourceGivesAWritableCopyWithItsOtherAttributes)
{
    TempFolder root;
    const std::string folder = root / "plugins\\";
    MakeFolder(folder);
    WriteFileBytes(folder + kName, kOldBytes);
    WriteFileBytes(root / "source.exe", kNewBytes);
    ASSERT_TRUE(SetFileAttributesA((root / "source.exe").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(CopyPluginFile(root / "source.exe", folder, kName, SleepFor), kWhole);
    const DWORD attributes = GetFileAttributesA((folder + kName).c_str());
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(ReadFileBytes(folder + kName), kNewBytes);
    SetFileAttributesA((root / "source.exe").c_str(), FILE_ATTRIBUTE_NORMAL);
}
