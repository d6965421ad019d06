#include "plugin_register.h"

#include "platform/errors.h"
#include "platform/ini_file.h"

#include <optional>

namespace {

constexpr char kSection[] = "plugins";
constexpr int kSlotCount = 1000;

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

} // namespace

std::string RegisterPath(const std::string& hostFolder)
{
    // A name with no '\' would be looked for in the Windows folder; ".\" keeps it relative to
    // the current folder (of the drive), where the plugins folder is made as well.
    if (hostFolder.empty() || hostFolder.back() == ':') return hostFolder + ".\\plugins.ini";
    return hostFolder + "plugins.ini";
}

void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath)
{
    TIniFile pluginRegister(RegisterPath(hostFolder));
    const std::optional<int> slot = FindSlot(pluginRegister, pluginTargetPath);
    // Reporting success here would tell the user the plugin is installed when the host will
    // never list it.
    if (!slot) throw Exception("No free plugin slot in " + pluginRegister.FileName());

    pluginRegister.WriteString(kSection, SlotKey(*slot, "_name"), "Sarnovel export");
    pluginRegister.WriteString(kSection, SlotKey(*slot, "_exe"), pluginTargetPath);
    pluginRegister.WriteString(kSection, SlotKey(*slot, "_type"), "export");
}
