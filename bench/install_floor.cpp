// The floor for the install command: the same system calls in the same order, with nothing
// around them: read the host whole, make the plugins folder, copy the files, write three keys.
// With "flush", each copied file and then the register are flushed to disk once, as durability
// needs: the floor for an install whose files and register survive a power cut, the register
// naming only files already on the disk.
#include "facts.h"
#include "platform/unique_handle.h"
#include "support.h"

using platform::FileHandle;

namespace {

bool WriteKeys(const std::string& registerPath, const std::string& pluginTarget)
{
    const char* file = registerPath.c_str();
    return WritePrivateProfileStringA(kRegisterSection, "plugin1_name", kPluginName, file) &&
           WritePrivateProfileStringA(kRegisterSection, "plugin1_exe", pluginTarget.c_str(), file) &&
           WritePrivateProfileStringA(kRegisterSection, "plugin1_type", kPluginType, file);
}

bool FlushToDisk(const std::string& path)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    return file && FlushFileBuffers(file.Get());
}

bool Install(const std::string& hostFolder, const std::string& setupFolder, bool flush)
{
    const std::string plugins = hostFolder + "plugins\\";
    if (!ReadWholeFile(hostFolder + "zorvella.exe")) return false;
    if (GetFileAttributesA(plugins.c_str()) == INVALID_FILE_ATTRIBUTES &&
        !CreateDirectoryA(plugins.c_str(), nullptr))
        return false;
    for (const char* name : kPluginFiles) {
        if (!CopyFileA((setupFolder + name).c_str(), (plugins + name).c_str(), FALSE)) return false;
        if (flush && !FlushToDisk(plugins + name)) return false;
    }
    if (!WriteKeys(hostFolder + kRegisterFile, plugins + kPluginFiles[0])) return false;
    return !flush || FlushToDisk(hostFolder + kRegisterFile);
}

} // namespace

int main(int argc, char** argv)
{
    const bool flush = argc == 4 && std::string(argv[3]) == "flush";
    if (argc != 3 && !flush) return Fail("usage: install_floor <host folder\\> <setup folder\\> [flush]");
    return MeasureOnce("floor install failed", [&] { return Install(argv[1], argv[2], flush); });
}
