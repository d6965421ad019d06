// Odd but valid registers, and copies cut short: the register step against the three profile
// writes made straight into the register.
#include "install/plugin_register.h"
#include "install/plugin_slot.h"
#include "platform/errors.h"
#include "platform/whole_file_replace.h"
#include "support/cut_copy.h"
#include "support/profile.h"
#include "support/register_generator.h"
#include "support/registering.h"
#include "support/temp_folder.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <random>

namespace {

const std::string kTarget = std::string("C:\\Host\\plugins\\") + kPluginFiles[0];

// The step as the program made it before it used a copy: the slot search and the three writes,
// straight into the register. Yields the error it ends with, as the program words it, or "<no error>".
std::string InPlaceWrites(const std::string& registerPath)
{
    const char* file = registerPath.c_str();
    for (int slot = 1; slot <= 1000; ++slot) {
        const std::string key = "plugin" + std::to_string(slot);
        char exe[1024];
        GetPrivateProfileStringA("plugins", (key + "_exe").c_str(), "", exe, sizeof exe, file);
        if (exe[0] != '\0' && std::string(exe) != kTarget) continue;
        const bool written = WritePrivateProfileStringA("plugins", (key + "_name").c_str(), kPluginName, file) &&
                             WritePrivateProfileStringA("plugins", (key + "_exe").c_str(), kTarget.c_str(), file) &&
                             WritePrivateProfileStringA("plugins", (key + "_type").c_str(), kPluginType, file);
        return written ? "<no error>" : UnableToWriteMessage(registerPath);
    }
    return NoFreeSlotMessage(registerPath);
}

// Each character followed by a zero byte (little-endian) or preceded by one (big-endian).
std::string Utf16(const std::string& text, bool bigEndian)
{
    std::string wide;
    for (char c : text) {
        if (bigEndian) wide += '\0';
        wide += c;
        if (!bigEndian) wide += '\0';
    }
    return wide;
}

std::string Garbage()
{
    std::mt19937 random(15);
    std::string bytes(3000, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

// The install into a register of these bytes and attributes ends as the in-place writes into the
// same bytes do: the same error, if any, and the same bytes and attributes, and nothing beside.
void ExpectTheInPlaceResult(const std::string& bytes, DWORD attributes)
{
    TempFolder installed;
    TempFolder inPlace;
    for (const TempFolder* folder : {&installed, &inPlace}) {
        WriteFileBytes(*folder / kRegisterFile, bytes);
        if (attributes) {
            ASSERT_TRUE(SetFileAttributesA((*folder / kRegisterFile).c_str(), attributes));
        }
    }
    const std::string error = ErrorOfRegistering(installed.Path(), kTarget);
    const std::string inPlaceError = InPlaceWrites(inPlace / kRegisterFile);
    EXPECT_EQ(error.substr(0, error.find(" in ")), inPlaceError.substr(0, inPlaceError.find(" in ")));
    EXPECT_EQ(error.substr(0, error.find(" to ")), inPlaceError.substr(0, inPlaceError.find(" to ")));
    EXPECT_EQ(ReadFileBytes(installed / kRegisterFile), ReadFileBytes(inPlace / kRegisterFile));
    EXPECT_EQ(GetFileAttributesA((installed / kRegisterFile).c_str()), GetFileAttributesA((inPlace / kRegisterFile).c_str()));
    EXPECT_EQ(FolderContents(installed.Path()).size(), 1u);
    for (const TempFolder* folder : {&installed, &inPlace}) {
        SetFileAttributesA((*folder / kRegisterFile).c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

const std::string kPlain = "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=1\r\n";

} // namespace

TEST(RegisterFiles, OddRegistersEndAsTheInPlaceWritesLeaveThem)
{
    const struct {
        const char* what;
        std::string bytes;
        DWORD attributes;
    } cases[] = {
        {"UTF-16 LE with BOM", "\xFF\xFE" + Utf16(kPlain, false), 0},
        {"UTF-16 BE with BOM", "\xFE\xFF" + Utf16(kPlain, true), 0},
        {"UTF-16 LE without BOM", Utf16(kPlain, false), 0},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + kPlain, 0},
        {"LF line ends", "[plugins]\nplugin1_exe=C:\\Other\\1.exe\n[Tail]\nx=1\n", 0},
        {"CR line ends", "[plugins]\rplugin1_exe=C:\\Other\\1.exe\r[Tail]\rx=1\r", 0},
        {"mixed line ends", "[plugins]\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\rx=1\n", 0},
        {"no final line end", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=1", 0},
        {"; and # comments", "; top\r\n[plugins]\r\n# hash\r\nplugin1_exe=C:\\Other\\1.exe\r\n; in\r\n[Tail]\r\nx=1\r\n; end\r\n", 0},
        {"blank lines", "\r\n\r\n[plugins]\r\n\r\nplugin1_exe=C:\\Other\\1.exe\r\n\r\n\r\n[Tail]\r\n\r\nx=1\r\n\r\n", 0},
        {"blanks around =", "[plugins]\r\n  plugin1_exe  =  C:\\Other\\1.exe  \r\n[Tail]\r\n x = 1 \r\n", 0},
        {"[Plugins] in other letter case", "[Plugins]\r\nPLUGIN1_EXE=C:\\Other\\1.exe\r\n", 0},
        {"two [plugins] sections", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=1\r\n[plugins]\r\nplugin2_exe=C:\\Other\\2.exe\r\n", 0},
        {"duplicate keys", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\nplugin1_exe=\r\nplugin2_exe=\r\nplugin2_exe=C:\\Other\\2.exe\r\n", 0},
        {"lines without =", "[plugins]\r\njust words\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nno equals sign\r\n", 0},
        {"a value over 1023 bytes", "[plugins]\r\nplugin1_exe=C:\\" + std::string(1500, 'v') + "\r\n[Tail]\r\nx=1\r\n", 0},
        {"a 100 KB line", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nlong=" + std::string(100 * 1024, 'w') + "\r\n", 0},
        {"NUL bytes", std::string("[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=a\0b\r\ny=2\r\n", 50), 0},
        {"code page 1252 bytes", "[plugins]\r\nplugin1_exe=C:\\\xC4nderung\\\xE9t\xE9.exe\r\n[T\xFC\x66te]\r\nx=\x80\xA9\r\n", 0},
        {"garbage", Garbage(), 0},
        {"an empty file", "", 0},
        {"hidden", kPlain, FILE_ATTRIBUTE_HIDDEN},
        {"system", kPlain, FILE_ATTRIBUTE_SYSTEM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectTheInPlaceResult(c.bytes, c.attributes);
    }
}

// A few hundred registers of random odd lines, in every encoding the profile functions read: each
// ends byte for byte as the three writes straight into it leave it, or fails where they fail.
TEST(RegisterFiles, RandomOddRegistersEndAsTheInPlaceWritesLeaveThem)
{
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE("odd register " + std::to_string(seed));
        ExpectTheInPlaceResult(GenerateOddRegister(seed), 0);
    }
}

// A disk that fills up during the last write leaves the copy cut short while every write reports
// success. Wherever the cut falls, the register never ends with less than the profile functions
// read in the whole copy: a cut that they would read is caught and the writes are made in place
// instead (which give the whole copy's bytes); a cut that took only what they never show (comments,
// blank lines, the last line end) may replace the register. A full disk cannot make such a cut, as
// the step keeps room for the copy to be rewritten (FullDisk shows that).
TEST(RegisterFiles, ACopyCutShortNeverCostsTheRegisterWhatTheProfileFunctionsRead)
{
    const struct {
        const char* what;
        std::string bytes;
        bool wide = false;
    } cases[] = {
        {"slot section first", "; kept\r\n[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n; note\r\n[Tail]\r\nx = 1\r\ny=2\r\n"},
        {"comments at the end", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=1\r\n; one\r\n\r\n  ; two\r\n"},
        {"slot section last", "[Head]\r\nview=large\r\n[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\nplugin1_type=import\r\n"},
        {"slot section last, comment at the end", "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n; end\r\n"},
        {"the slot already there", "[plugins]\r\nplugin1_exe=" + kTarget + "\r\n; end\r\n"},
        {"no slot section yet", "[General]\r\nview=large\r\n"},
        {"no register yet", ""},
        {"UTF-16 LE", "\xFF\xFE" + Utf16("[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[Tail]\r\nx=1\r\n", false), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string whole;
        std::vector<ProfileSection> wholeProfile;
        {
            TempFolder host;
            if (!c.bytes.empty()) WriteFileBytes(host / kRegisterFile, c.bytes);
            RegisterPlugin(host.Path(), kTarget);
            whole = ReadFileBytes(host / kRegisterFile);
            wholeProfile = ReadProfile(host / kRegisterFile);
        }
        const DWORD size = static_cast<DWORD>(whole.size());
        int caught = 0;
        for (DWORD keep = 0; keep < size; ++keep) {
            TempFolder host;
            if (!c.bytes.empty()) WriteFileBytes(host / kRegisterFile, c.bytes);
            PluginSlot slot(host.Path(), kRegisterFile, kTarget);
            DWORD cutFrom = 0;
            CopyTamperedWith cut(slot, [&](const std::string& copy) { cutFrom = CutShort(copy, keep); });
            EXPECT_TRUE(ReplaceWhole(host.Path(), kRegisterFile, cut, SleepFor)) << "cut after " << keep;
            ASSERT_EQ(cutFrom, size);
            const auto contents = FolderContents(host.Path());
            ASSERT_EQ(contents.size(), 1u) << "cut after " << keep;
            const std::string after = contents.at(kRegisterFile);
            EXPECT_EQ(ReadProfile(host / kRegisterFile), wholeProfile) << "cut after " << keep << ":\n" << after;
            // What half a character reads as depends on the reader (Wine makes it up from the byte
            // past the file's end), so such a cut is always caught.
            if (c.wide && keep % 2 == 1) {
                EXPECT_EQ(after, whole) << "half a character left after " << keep;
            }
            if (after == whole) {
                ++caught;
            } else {
                EXPECT_EQ(after, whole.substr(0, keep)) << "cut after " << keep;
            }
        }
        std::printf("%s: copy of %lu bytes, %d of %lu cuts caught, the others read as the whole copy\n", c.what, size,
                    caught, size);
    }
}

// The copy is removed (by a cleaner, a sync tool, another machine's setup) after the slot's writes
// and before their check: the register is never replaced by what the writes then made; the step
// writes in place instead, as the three writes straight into the register would.
TEST(RegisterFiles, ACopyRemovedBeforeItsCheckLeavesTheRegisterToTheWritesInPlace)
{
    const std::string original = "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[other]\r\nkept=yes\r\n";
    for (const bool written : {false, true}) {
        SCOPED_TRACE(written ? "removed, then written again by a profile write" : "removed");
        TempFolder host;
        WriteFileBytes(host / kRegisterFile, original);
        PluginSlot slot(host.Path(), kRegisterFile, kTarget);
        CopyTamperedWith removed(slot, [&](const std::string& copy) {
            ASSERT_TRUE(DeleteFileA(copy.c_str()));
            if (written) {
                ASSERT_TRUE(WritePrivateProfileStringA("plugins", "plugin1_exe", kTarget.c_str(), copy.c_str()));
            }
        });
        EXPECT_TRUE(ReplaceWhole(host.Path(), kRegisterFile, removed, SleepFor));
        TempFolder inPlace;
        WriteFileBytes(inPlace / kRegisterFile, original);
        EXPECT_EQ(InPlaceWrites(inPlace / kRegisterFile), "<no error>");
        auto contents = FolderContents(host.Path());
        EXPECT_EQ(contents, (std::map<std::string, std::string>{{kRegisterFile, ReadFileBytes(inPlace / kRegisterFile)}}));
        EXPECT_EQ(ProfileValue(host / kRegisterFile, "other", "kept"), "yes");
        EXPECT_EQ(ProfileValue(host / kRegisterFile, "plugins", "plugin2_exe"), kTarget);
    }
}
