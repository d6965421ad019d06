#include "plugin_register.h"

#include "path_parts.h"
#include "platform/errors.h"
#include "platform/ini_file.h"
#include "platform/whole_file_update.h"

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr char kSection[] = "plugins";
constexpr char kRegisterName[] = "plugins.ini";
constexpr int kSlotCount = 1000;
constexpr std::array<const char*, 3> kSlotKeySuffixes = {"_name", "_exe", "_type"};

std::string SlotKey(int slot, const char* suffix)
{
    return "plugin" + std::to_string(slot) + suffix;
}

// The first slot that is free or already names this plugin.
std::optional<int> FindSlot(const TIniFile& pluginRegister, const std::string& pluginTargetPath)
{
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        const std::string exe = pluginRegister.ReadString(kSection, SlotKey(slot, "_exe"), "");
        if (exe.empty() || exe == pluginTargetPath) return slot;
    }
    return std::nullopt;
}

std::array<std::string, 3> SlotValues(const std::string& pluginTargetPath)
{
    return {"Sarnovel export", pluginTargetPath, "export"};
}

void WriteSlot(TIniFile& pluginRegister, int slot, const std::string& pluginTargetPath)
{
    const auto values = SlotValues(pluginTargetPath);
    for (std::size_t i = 0; i < values.size(); ++i)
        pluginRegister.WriteString(kSection, SlotKey(slot, kSlotKeySuffixes[i]), values[i]);
}

// The lines of a section that the slot's writes leave alone: all but the slot's own keys, which
// match without regard to letter case.
std::vector<std::string> LinesKept(const TIniFile& file, const std::string& section, int slot)
{
    std::vector<std::string> kept;
    const bool slotSection = LowerAscii(section) == kSection;
    for (const std::string& line : file.ReadSectionValues(section)) {
        const std::string key = LowerAscii(line.substr(0, line.find('=')));
        bool slotKey = false;
        for (const char* suffix : kSlotKeySuffixes) slotKey = slotKey || (slotSection && key == SlotKey(slot, suffix));
        if (!slotKey) kept.push_back(line);
    }
    return kept;
}

// Whether the changed copy holds every section and key of the register as before, and the slot
// as written: a full disk can leave a copy short or empty although every write reported success.
bool CopyIsComplete(const TIniFile& original, const TIniFile& copy, int slot, const std::string& pluginTargetPath)
{
    const std::vector<std::string> sections = original.ReadSections();
    std::vector<std::string> copySections = copy.ReadSections();
    // The first write adds the section when it was missing.
    if (copySections.size() == sections.size() + 1 && LowerAscii(copySections.back()) == kSection)
        copySections.pop_back();
    if (copySections != sections) return false;
    for (const std::string& section : sections)
        if (LinesKept(copy, section, slot) != LinesKept(original, section, slot)) return false;
    const auto values = SlotValues(pluginTargetPath);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (copy.ReadString(kSection, SlotKey(slot, kSlotKeySuffixes[i]), "") != values[i]) return false;
    return true;
}

// The register's folder: where the host folder is empty or only a drive, ".\" keeps a name with
// no '\' from being looked for in the Windows folder, and leads to the current folder (of the
// drive), where the plugins folder is made as well.
std::string RegisterFolder(const std::string& hostFolder)
{
    if (hostFolder.empty() || hostFolder.back() == ':') return hostFolder + ".\\";
    return hostFolder;
}

} // namespace

std::string RegisterPath(const std::string& hostFolder)
{
    return RegisterFolder(hostFolder) + kRegisterName;
}

void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath)
{
    // The host and other plugins' setups read and write the register too: it is changed in a copy
    // that replaces it whole, so none of them ever finds it empty, cut short or half-written.
    WholeFileUpdate update(RegisterFolder(hostFolder), kRegisterName);
    TIniFile pluginRegister(update.WorkPath());
    const std::optional<int> slot = FindSlot(pluginRegister, pluginTargetPath);
    // Reporting success here would tell the user the plugin is installed when the host will
    // never list it.
    if (!slot) throw Exception("No free plugin slot in " + update.Path());
    if (update.InPlace()) {
        WriteSlot(pluginRegister, *slot, pluginTargetPath);
        return;
    }
    try {
        WriteSlot(pluginRegister, *slot, pluginTargetPath);
    } catch (const Exception&) {
        update.Fail();
    }
    pluginRegister.UpdateFile();
    if (!CopyIsComplete(TIniFile(update.Path()), pluginRegister, *slot, pluginTargetPath)) update.Fail();
    update.Commit();
}
