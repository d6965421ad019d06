// An install must leave every other entry of the host's plugin register as it was: the register
// belongs to the host and to every other plugin in it.
#include "install/plugin_register.h"

#include "platform/errors.h"
#include "support/profile.h"
#include "support/install_fixture.h"
#include "support/register_generator.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr unsigned kDefaultSeed = 20260315;
constexpr unsigned kRegisterCount = 300;

// INSTPLUG_REGISTER_SEED picks other registers for a longer hunt; failures name the seed.
unsigned FirstSeed()
{
    const char* seed = std::getenv("INSTPLUG_REGISTER_SEED");
    return seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : kDefaultSeed;
}

std::vector<std::string> SlotKeys(int slot)
{
    const std::string prefix = "plugin" + std::to_string(slot);
    return {prefix + "_name", prefix + "_exe", prefix + "_type"};
}

// The section without the first line of each slot key: where the install writes, in place or
// at the end of the section.
ProfileSection WithoutSlot(ProfileSection section, int slot)
{
    for (const std::string& key : SlotKeys(slot)) {
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            if (LowerCase(KeyOf(section.lines[i])) == key) {
                section.lines.erase(section.lines.begin() + static_cast<std::ptrdiff_t>(i));
                section.values.erase(section.values.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    return section;
}

bool IsPluginsSection(const ProfileSection& section)
{
    return LowerCase(section.name) == "plugins";
}

void ExpectOnlySlotChanged(std::vector<ProfileSection> before, const std::vector<ProfileSection>& after,
                           int slot)
{
    // A register without the section gets it at its end.
    if (std::none_of(before.begin(), before.end(), IsPluginsSection)) before.push_back({"plugins", {}, {}});
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name);
        const bool plugins = IsPluginsSection(after[i]);
        const ProfileSection was = plugins ? WithoutSlot(before[i], slot) : before[i];
        const ProfileSection is = plugins ? WithoutSlot(after[i], slot) : after[i];
        EXPECT_EQ(is.lines, was.lines) << "section [" << after[i].name << "]";
        EXPECT_EQ(is.values, was.values) << "section [" << after[i].name << "]";
    }
}

} // namespace

TEST(RegisterPreservation, AnInstallChangesOnlyTheThreeKeysOfTheSlotItTakes)
{
    const unsigned firstSeed = FirstSeed();
    for (unsigned seed = firstSeed; seed < firstSeed + kRegisterCount && !HasFailure(); ++seed) {
        SCOPED_TRACE("register of seed " + std::to_string(seed));
        // A fresh file name each time: the system keeps a parsed file by name for a while.
        TempFolder host;
        const std::string ini = host / kRegisterFile;
        const std::string target = PluginTarget(host.Path());
        const GeneratedRegister generated = GenerateRegister(seed, target);
        WriteFileBytes(ini, generated.bytes);
        const std::vector<ProfileSection> before = ReadProfile(ini);

        std::string error;
        try {
            RegisterPlugin(host.Path(), target);
        } catch (const Exception& e) {
            error = e.Message();
        }
        if (!generated.expectedSlot) {
            EXPECT_EQ(error, NoFreeSlotMessage(ini));
            EXPECT_EQ(ReadFileBytes(ini), generated.bytes);
            continue;
        }
        ASSERT_EQ(error, "");

        const int slot = *generated.expectedSlot;
        ExpectOnlySlotChanged(before, ReadProfile(ini), slot);
        const std::vector<std::string> keys = SlotKeys(slot);
        EXPECT_EQ(ProfileValue(ini, "plugins", keys[0]), kPluginName);
        EXPECT_EQ(ProfileValue(ini, "plugins", keys[1]), target);
        EXPECT_EQ(ProfileValue(ini, "plugins", keys[2]), kPluginType);
        const std::string bytes = ReadFileBytes(ini);
        for (const std::string& line : generated.hiddenLines)
            EXPECT_NE(bytes.find(line), std::string::npos) << "lost: " << line;
    }
}
