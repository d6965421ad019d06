#include "plugin_register.h"

#include "plugin_slot.h"
#include "platform/errors.h"
#include "user_texts.h"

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

void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath, const Pause& pause)
{
    PluginSlot slot(RegisterFolder(hostFolder), kRegisterName, pluginTargetPath);
    if (!ReplaceWhole(RegisterFolder(hostFolder), kRegisterName, slot, pause))
        throw Exception(UnableToWriteMessage(RegisterPath(hostFolder)));
}
