// The floor for the install command: the same system calls in the same order, with nothing
// around them: read the host whole, make the plugins folder, copy both files, write three keys.
#include "support.h"

namespace {

bool WriteKeys(const std::string& registerPath, const std::string& pluginTarget)
{
    const char* file = registerPath.c_str();
    return WritePrivateProfileStringA("plugins", "plugin1_name", "Sarnovel export", file) &&
           WritePrivateProfileStringA("plugins", "plugin1_exe", pluginTarget.c_str(), file) &&
           WritePrivateProfileStringA("plugins", "plugin1_type", "export", file);
}

bool Install(const std::string& hostFolder, const std::string& setupFolder)
{
    const std::string plugins = hostFolder + "plugins\\";
    if (!ReadWholeFile(hostFolder + "zorvella.exe")) return false;
    if (GetFileAttributesA(plugins.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryA(plugins.c_str(), nullptr))
        return false;
    for (const char* name : {"Kelvarix.exe", "Dunmerrow.html"}) {
        if (!CopyFileA((setupFolder + name).c_str(), (plugins + name).c_str(), FALSE)) return false;
    }
    return WriteKeys(hostFolder + "plugins.ini", plugins + "Kelvarix.exe");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) return Fail("usage: install_floor <host folder\\> <setup folder\\>");
    return MeasureOnce("floor install failed", [&] { return Install(argv[1], argv[2]); });
}
