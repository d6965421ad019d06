#include "plugin_register.h"

#include "plugin_slot.h"
#include "platform/whole_file_update.h"

namespace {

constexpr char kRegisterName[] = "plugins.ini";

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
    // The host and other plugins' setups read and write the register too: where it can be, it is
    // changed in a copy that replaces it whole, so none of them ever finds it cut short.
    WholeFileUpdate update(RegisterFolder(hostFolder), kRegisterName);
    PluginSlotChange change(update.Path(), pluginTargetPath);
    update.Apply(change);
}
