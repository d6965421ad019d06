// Odd but valid registers, and copies cut short: the register step against the three profile
// writes made straight into the register.
#include "install/plugin_register.h"
#include "platform/errors.h"
#include "support/profile.h"
#include "support/register_generator.h"
#include "support/registering.h"
#include "support/replaced_text.h"
#include "support/temp_folder.h"
#include "user_texts.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <random>
#include <thread>

using replace::Replaced;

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

// A sync tool moves the copy away while the slot is written into it: the register is never
// replaced by what the writes then made of a missing file; the step writes in place instead, as the
// three writes straight into the register would. (A cleaner that removes the copy cannot do that:
// while the program holds it, Windows keeps it delete pending, refusing the writes, and Wine
// removes it only once the last handle closes, after the rename.)
TEST(RegisterFiles, ACopyMovedAwayMeanwhileLeavesTheRegisterToTheWritesInPlace)
{
    std::string original = "[plugins]\r\nplugin1_exe=C:\\Other\\1.exe\r\n[other]\r\nkept=yes\r\n[filler]\r\n";
    for (int line = 0; line < 3000; ++line) original += "line" + std::to_string(line) + "=" + std::string(60, 'f') + "\r\n";
    TempFolder inPlace;
    WriteFileBytes(inPlace / kRegisterFile, original);
    ASSERT_EQ(InPlaceWrites(inPlace / kRegisterFile), "<no error>");
    const std::string inPlaceResult = ReadFileBytes(inPlace / kRegisterFile);
    int removals = 0;
    for (int attempt = 0; attempt < 30 && removals < 3; ++attempt) {
        TempFolder host;
        WriteFileBytes(host / kRegisterFile, original);
        const std::string copy = host / (std::string(kRegisterFile) + ".instplug.tmp");
        std::atomic<bool> done = false;
        bool removed = false;
        // Moves the copy away once it holds the register's bytes, before or during the slot's writes.
        std::thread mover([&] {
            while (!done && !removed) {
                WIN32_FILE_ATTRIBUTE_DATA data{};
                removed = GetFileAttributesExA(copy.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow > 0 &&
                          MoveFileA(copy.c_str(), (host / "moved.tmp").c_str());
            }
        });
        const Replaced path = install::RecordPlugin(host.Path(), kTarget);
        done = true;
        mover.join();
        if (!removed) continue;
        ++removals;
        SCOPED_TRACE("moved away in install " + std::to_string(removals));
        EXPECT_EQ(path, InPlaceBecause(Replaced::Why::CopyNotHeld));
        auto contents = FolderContents(host.Path());
        EXPECT_EQ(contents.erase("moved.tmp"), 1u);
        // What the writes made under the copy's name, which may not be the program's own: left,
        // and removed as a left-over by the next run.
        contents.erase(std::string(kRegisterFile) + ".instplug.tmp");
        EXPECT_EQ(contents, (std::map<std::string, std::string>{{kRegisterFile, inPlaceResult}}));
    }
    std::printf("the copy was moved away during %d installs\n", removals);
    EXPECT_GT(removals, 0);
}
