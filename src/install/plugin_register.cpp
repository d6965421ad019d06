#include "plugin_register.h"

#include "plugin_slot.h"
#include "platform/errors.h"
#include "user_texts.h"

namespace {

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
    return RegisterFolder(hostFolder) + kRegisterFile;
}

void RegisterPlugin(const std::string& hostFolder, const std::string& pluginTargetPath, const Pause& pause)
{
    PluginSlot slot(RegisterFolder(hostFolder), kRegisterFile, pluginTargetPath);
    if (!ReplaceWhole(RegisterFolder(hostFolder), kRegisterFile, slot, pause))
        throw Exception(UnableToWriteMessage(RegisterPath(hostFolder)));
}
