#include "install/path_parts.h"
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct SplitCase {
    const char* path;
    const char* folder;
    const char* name;
};

void ExpectSplits(const std::vector<SplitCase>& cases, const platform::LeadBytes& leadBytes)
{
    for (const auto& c : cases) {
        EXPECT_EQ(install::FolderPart(c.path, leadBytes), c.folder) << c.path;
        EXPECT_EQ(install::NamePart(c.path, leadBytes), c.name) << c.path;
    }
}

} // namespace

TEST(PathParts, SplitsAtTheLastBackslashOrColonOnly)
{
    const platform::LeadBytes singleByte;
    ExpectSplits({
        {"", "", ""},
        {"zorvella.exe", "", "zorvella.exe"},
        {"C:zorvella.exe", "C:", "zorvella.exe"},
        {"C:\\Apps\\Zorvella\\zorvella.exe", "C:\\Apps\\Zorvella\\", "zorvella.exe"},
        {"C:\\Apps\\", "C:\\Apps\\", ""},
        {"C:/Apps/Zorvella/zorvella.exe", "C:", "/Apps/Zorvella/zorvella.exe"},
        {"C:/Apps/Zorvella\\zorvella.exe", "C:/Apps/Zorvella\\", "zorvella.exe"},
        {"\\\\server\\share\\zorvella.exe", "\\\\server\\share\\", "zorvella.exe"},
        {"..\\zorvella.exe", "..\\", "zorvella.exe"},
        // In a single-byte code page every 0x5C byte is a separator.
        {"C:\\\x95\x5Czorvella.exe", "C:\\\x95\x5C", "zorvella.exe"},
    }, singleByte);
}

TEST(PathParts, SecondByteOfADoubleByteCharacterIsNoSeparator)
{
    // Code page 932: 0x95 0x5C is one character whose second byte is the value of '\'.
    const platform::LeadBytes shiftJis = platform::LeadBytes::ForCodePage(932);
    ASSERT_TRUE(shiftJis.IsLeadByte(0x95));
    ASSERT_FALSE(shiftJis.IsLeadByte('\\'));
    ExpectSplits({
        {"C:\\\x95\x5C\\zorvella.exe", "C:\\\x95\x5C\\", "zorvella.exe"},
        {"C:\\Apps\\\x95\x5Czorvella.exe", "C:\\Apps\\", "\x95\x5Czorvella.exe"},
        {"\x95\x5Czorvella.exe", "", "\x95\x5Czorvella.exe"},
        {"C:\\Apps\\\x95\x5C", "C:\\Apps\\", "\x95\x5C"},
        // A lead byte pairs with whatever follows it, a ':' included.
        {"\x95:zorvella.exe", "", "\x95:zorvella.exe"},
        // Both ranges of lead bytes, 0x81-0x9F and 0xE0-0xFC, to their last byte (0xE0 0x5C is a kanji).
        {"C:\\Apps\\\x81\x5Czorvella.exe", "C:\\Apps\\", "\x81\x5Czorvella.exe"},
        {"C:\\Apps\\\x9F\x5Czorvella.exe", "C:\\Apps\\", "\x9F\x5Czorvella.exe"},
        {"C:\\Apps\\\xE0\x5Czorvella.exe", "C:\\Apps\\", "\xE0\x5Czorvella.exe"},
        {"C:\\Apps\\\xFC\x5Czorvella.exe", "C:\\Apps\\", "\xFC\x5Czorvella.exe"},
        // Single-byte katakana (0xA1-0xDF) are no lead bytes, nor are the bytes around the ranges.
        {"C:\\\xB1\\zorvella.exe", "C:\\\xB1\\", "zorvella.exe"},
        {"C:\\\xA0\\zorvella.exe", "C:\\\xA0\\", "zorvella.exe"},
        {"C:\\\xFD\\zorvella.exe", "C:\\\xFD\\", "zorvella.exe"},
    }, shiftJis);
}

TEST(PathParts, LowerAsciiFoldsOnlyAToZ)
{
    EXPECT_EQ(platform::LowerAscii("ZORVELLA.EXE"), "zorvella.exe");
    EXPECT_EQ(platform::LowerAscii("Zorvella.Exe"), "zorvella.exe");
    // The neighbours of A and Z, and accented letters of the code page, stay as they are.
    EXPECT_EQ(platform::LowerAscii("@[`{\xC4\xD6\xDC"), "@[`{\xC4\xD6\xDC");
}
