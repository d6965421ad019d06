#include "install/host_check.h"

#include "platform/unique_handle.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

using platform::FileHandle;

class HostCheck : public testing::Test {
protected:
    void SetUp() override { WriteFileBytes(host_ / "zorvella.exe", "MZ host program"); }

    TempFolder host_;
};

TEST_F(HostCheck, JudgesTheNamePartOnlyByItsBytesLetterCaseAside)
{
    const std::string folder = host_.Path();
    std::string slashed = folder;
    for (char& c : slashed) {
        if (c == '\\') c = '/';
    }
    const struct {
        std::string path;
        bool accepted;
    } cases[] = {
        {folder + "zorvella.exe", true},
        {folder + "ZORVELLA.EXE", true},
        {folder + "Zorvella.Exe", true},
        // The system would find these files, but the name part is not zorvella.exe.
        {folder + "zorvella.exe ", false},
        {folder + "zorvella.exe.", false},
        {"\"" + folder + "zorvella.exe\"", false},
        {"", false},
        {folder, false},
        {folder + "zorvella", false},
        // '/' is no separator: the name part runs from the drive's colon.
        {slashed + "zorvella.exe", false},
        // ... but the system resolves a '/' in the folder part.
        {slashed.substr(0, slashed.size() - 1) + "\\zorvella.exe", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsHostExecutable(c.path), c.accepted) << '"' << c.path << '"';
}

TEST_F(HostCheck, NeedsAnExistingReadableFileNotAFolder)
{
    TempFolder other;
    MakeFolder(other / "zorvella.exe");
    EXPECT_FALSE(IsHostExecutable(other / "zorvella.exe")) << "a folder of that name";
    EXPECT_FALSE(IsHostExecutable(other / "missing\\zorvella.exe"));

    WriteFileBytes(other / "notes.txt", "");
    EXPECT_FALSE(IsHostExecutable(other / "notes.txt")) << "an existing file of another name";
}

TEST_F(HostCheck, AcceptsAnyReadableFileOfThatNameWhateverItsSize)
{
    TempFolder other;
    // Sizes around the read chunk of 1 MiB catch a loop that reads too little or too much.
    const std::size_t sizes[] = {0, 1, (1u << 20) - 1, 1u << 20, (1u << 20) + 17, 3u << 20};
    for (std::size_t size : sizes) {
        WriteFileBytes(other / "zorvella.exe", std::string(size, 'x'));
        EXPECT_TRUE(IsHostExecutable(other / "zorvella.exe")) << size << " bytes";
    }
}

TEST_F(HostCheck, BareNameAndDriveWithColonLookInTheCurrentFolder)
{
    const CurrentFolder inHost(host_.Path());
    EXPECT_TRUE(IsHostExecutable("zorvella.exe"));
    EXPECT_TRUE(IsHostExecutable(host_.Path().substr(0, 2) + "zorvella.exe"));

    TempFolder empty;
    const CurrentFolder inEmpty(empty.Path());
    EXPECT_FALSE(IsHostExecutable("zorvella.exe"));
}

TEST_F(HostCheck, FailsWhileAnotherHandleHoldsTheFileAndPassesOnceItIsClosed)
{
    const std::string path = host_ / "zorvella.exe";
    const DWORD shareModes[] = {0, FILE_SHARE_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE};
    for (DWORD share : shareModes) {
        FileHandle other(CreateFileA(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(other.Valid());
        EXPECT_FALSE(IsHostExecutable(path)) << "share mode " << share;
        other.Reset();
        EXPECT_TRUE(IsHostExecutable(path)) << "after close, share mode " << share;
    }
}

// Another setup checking the same host holds it, unshared, while it reads it: a holder that lets go
// within about half a second is waited for. One that keeps it is refused, as above.
TEST_F(HostCheck, WaitsForAHolderThatLetsGoWithinAMoment)
{
    const std::string path = host_ / "zorvella.exe";
    FileHandle held(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held.Valid());
    std::thread letGo([&] {
        Sleep(500);
        held.Reset();
    });
    const bool accepted = IsHostExecutable(path);
    letGo.join();
    EXPECT_TRUE(accepted);
}

TEST_F(HostCheck, HoldsNothingOpenAfterwards)
{
    const std::string path = host_ / "zorvella.exe";
    ASSERT_TRUE(IsHostExecutable(path));
    // An exclusive open would fail if the check had left its handle open.
    FileHandle exclusive(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
    EXPECT_TRUE(exclusive.Valid());
}
