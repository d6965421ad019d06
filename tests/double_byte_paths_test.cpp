// Paths in the double-byte code page 932, where the second byte of a character can be 0x5C, the
// value of '\'. This program runs with a Japanese Unix locale, so that Wine's ANSI code page is
// 932; the host folder and the name part must be split at real separators only.
#include "install/path_parts.h"
#include "support/install_fixture.h"

using install::NamePart;

namespace {

// Two characters of code page 932 whose second byte is 0x5C, with their Unicode values.
constexpr char kHyou[] = "\x95\x5C";   // U+8868
constexpr char kSo[] = "\x83\x5C";     // U+30BD, katakana "so"

} // namespace

class DoubleBytePaths : public InstallFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(GetACP(), 932u) << "run with LC_ALL=ja_JP.UTF-8 and that locale generated";
        InstallFixture::SetUp();
    }
};

TEST_F(DoubleBytePaths, TheProgramsLeadBytesAreThoseOfTheSystemCodePage)
{
    EXPECT_TRUE(platform::LeadBytes::System().IsLeadByte(0x95));
    EXPECT_TRUE(platform::LeadBytes::System().IsLeadByte(0x83));
    EXPECT_EQ(NamePart(std::string("C:\\Apps\\") + kHyou + "zorvella.exe"), std::string(kHyou) + "zorvella.exe");
}

TEST_F(DoubleBytePaths, FolderEndingInSuchACharacterTakesThePlugin)
{
    const struct {
        std::string folder;
        std::wstring wideFolder;
    } cases[] = {
        {std::string(kHyou) + "\\", L"\u8868\\"},
        {std::string(kSo) + "\\", L"\u30BD\\"},
        {std::string(kHyou) + kSo + "\\" + kHyou + "\\", L"\u8868\u30BD\\\u8868\\"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string folder = hostFolder_ + c.folder;
        MakeFolders(hostFolder_, folder);
        WriteFileBytes(folder + "zorvella.exe", "MZ host");

        EXPECT_EQ(Install(folder + "zorvella.exe"), kInstalledEvents);
        const std::wstring plugins = Widened(hostFolder_) + c.wideFolder + L"plugins\\";
        for (const std::string name : kPluginFiles) EXPECT_TRUE(ExistsWide(plugins + Widened(name))) << name;
        EXPECT_EQ(ProfileValue(folder + kRegisterFile, kRegisterSection, "plugin1_exe"), PluginTarget(folder));
        RemoveTree(hostFolder_ + c.folder.substr(0, c.folder.find('\\')));
    }
}

// Read byte by byte, "...\<0x95 0x5C>zorvella.exe" would end in "\zorvella.exe"; it names the
// file "<U+8868>zorvella.exe", which is no host program, even when that file exists.
TEST_F(DoubleBytePaths, NameStartingWithSuchACharacterIsRejected)
{
    const struct {
        const char* character;
        std::wstring wide;
    } cases[] = {{kHyou, L"\u8868"}, {kSo, L"\u30BD"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.character);
        const std::string hostPath = hostFolder_ + c.character + "zorvella.exe";
        WriteFileBytes(hostPath, "MZ host");

        EXPECT_EQ(Install(hostPath), kRejectedEvents);
        const std::wstring folder = Widened(hostFolder_);
        EXPECT_FALSE(ExistsWide(folder + c.wide + L"plugins"));
        EXPECT_FALSE(ExistsWide(folder + c.wide + Widened(kRegisterFile)));
        EXPECT_FALSE(ExistsWide(folder + L"plugins"));
        EXPECT_FALSE(ExistsWide(folder + Widened(kRegisterFile)));
    }
}

// The setup program in such a folder, under a name that starts with such a character (as
// "<U+30BD U+30D5 U+30C8>.exe", "software", does), finds the plugin files beside it and names its
// folder byte for byte when a copy fails.
TEST_F(DoubleBytePaths, SetupProgramNamedWithSuchCharactersInAFolderEndingInOne)
{
    const std::string setup = host_ / (std::string(kSo) + kHyou + "\\");
    MakeFolder(setup);
    ExpectInstallFromOwnFolder(setup, std::string(kSo) + "\x83\x74\x83\x67.exe");
}
