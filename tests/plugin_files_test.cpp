// Each plugin file replaced whole, against a plain CopyFileA over its target, situation by
// situation as a user meets them: the same answer and the same files, and nothing of the setup's
// own left beside them.
#include "install/install_command.h"
#include "install/plugin_file.h"
#include "support/child_process.h"
#include "support/linux_side.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>

namespace {

const std::string kOldBytes = "MZ the earlier plugin, still installed";
const std::string kNewBytes = "MZ the new plugin\x00\x01 from the setup folder";
constexpr char kName[] = "Plugin.exe";

// A situation: what lies at the target before the copy, and what holds it meanwhile.
struct Situation {
    const char* what;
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
    std::map<std::string, std::string> files;
    // What a holder of the target read through its handle at the end.
    std::string seenByHolder;
};

Outcome Copied(const Situation& situation, const std::function<bool(const std::string& folder)>& copy)
{
    TempFolder root;
    const std::string folder = root / "plugins\\";
    MakeFolder(folder);
    WriteFileBytes(root / "source.exe", kNewBytes);
    std::unique_ptr<ChildProcess> holder = situation.prepare(folder);
    Outcome outcome;
    outcome.copied = copy(folder);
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
        {"no earlier copy", [](const std::string&) { return std::unique_ptr<ChildProcess>(); }},
        {"an earlier copy",
         [&](const std::string& folder) {
             earlier(folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"an earlier copy held by a reader that lets nobody write",
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "read", "none");
         }},
        {"an earlier copy held by a reader that lets others read and write",
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "read", "rw");
         }},
        {"an earlier copy held for its attributes only",
         [&](const std::string& folder) {
             earlier(folder);
             return Held(folder + kName, "attributes", "none");
         }},
        {"an earlier copy with a second hard link",
         [&](const std::string& folder) {
             earlier(folder);
             EXPECT_TRUE(CreateHardLinkA((folder + "second.exe").c_str(), (folder + kName).c_str(), nullptr));
             return std::unique_ptr<ChildProcess>();
         }},
        {"a symbolic link to an earlier copy",
         [&](const std::string& folder) {
             WriteFileBytes(folder + "real.exe", kOldBytes);
             RunOnLinuxSide(std::string("ln -s real.exe ") + kName, folder);
             return std::unique_ptr<ChildProcess>();
         }},
        {"a folder of that name",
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
            return CopyFileA((folder + "..\\source.exe").c_str(), (folder + kName).c_str(), FALSE) != 0;
        });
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
    EXPECT_FALSE(CopyPluginFile(root / "missing.exe", folder, kName, SleepFor));
    EXPECT_EQ(FolderContents(folder), (std::map<std::string, std::string>{{kName, kOldBytes}}));
}
