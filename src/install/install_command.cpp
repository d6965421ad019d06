#include "install_command.h"

#include "facts.h"
#include "host_check.h"
#include "plugin_file.h"
#include "path_parts.h"
#include "plugin_register.h"
#include "platform/errors.h"
#include "platform/file_entry.h"
#include "platform/module_path.h"
#include "user_texts.h"

#include <windows.h>

namespace install {

namespace {

// Busy cursor on and Install disabled for as long as the command runs, however it ends.
class BusyWindow {
public:
    explicit BusyWindow(SetupWindowServices& window) : window_(window)
    {
        window_.SetBusyCursor(true);
        window_.SetInstallEnabled(false);
    }
    ~BusyWindow()
    {
        window_.SetBusyCursor(false);
        window_.SetInstallEnabled(true);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    SetupWindowServices& window_;
};

void EnsureFolder(const std::string& folder)
{
    if (platform::IsExistingFolder(folder)) return;
    if (!CreateDirectoryA(folder.c_str(), nullptr)) throw EInOutError(GetLastError());
}

// Copies every plugin file, replacing earlier copies whole; stops at the first failure and reports it.
bool CopyPluginFiles(SetupWindowServices& window, const std::string& setupFolder,
                     const std::string& pluginsFolder, const platform::Pause& pause)
{
    for (const char* name : kPluginFiles) {
        const std::string source = setupFolder + name;
        const std::string target = pluginsFolder + name;
        if (CopyPluginFile(source, pluginsFolder, name, pause).how == replace::Replaced::How::Failed) {
            window.ShowMessage(CouldNotCopyMessage(source, target));
            return false;
        }
    }
    return true;
}

} // namespace

std::string SetupFolder()
{
    return FolderPart(platform::ModuleFileName());
}

void RunInstallCommand(SetupWindowServices& window)
{
    const BusyWindow busy(window);

    const platform::Pause pause = [&window](unsigned long milliseconds) { window.PauseAnswering(milliseconds); };
    const std::string hostProgramPath = window.HostPathText();
    if (!IsHostExecutable(hostProgramPath, pause)) {
        window.ShowMessage(kWrongLocationMessage);
        window.FocusHostPath();
        return;
    }

    const std::string hostFolder = FolderPart(hostProgramPath);
    const std::string pluginsFolder = hostFolder + "plugins\\";
    EnsureFolder(pluginsFolder);
    if (!CopyPluginFiles(window, SetupFolder(), pluginsFolder, pause)) return;

    RegisterPlugin(hostFolder, pluginsFolder + kPluginFiles[0], pause);
    window.ShowMessage(kInstalledMessage);
    window.RequestClose();
}

} // namespace install
