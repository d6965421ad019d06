// Times RegisterPlugin on a register whose slots 1 to 999 belong to other plugins, so the search
// reads 1000 keys before it writes slot 1000. Wine reuses a parsed profile file only while its
// modification time is more than about 2 s old, so both cases are measured: "old" sets the
// register's time 10 s back, "fresh" leaves it as just written.
#include "install/plugin_register.h"
#include "platform/unique_handle.h"
#include "support.h"

#include <cstring>
#include <exception>

namespace {

std::string OtherPlugins()
{
    std::string text = "[plugins]\r\n";
    for (int slot = 1; slot <= 999; ++slot) {
        const std::string key = "plugin" + std::to_string(slot);
        text += key + "_name=Other " + std::to_string(slot) + "\r\n" + key + "_exe=C:\\Other\\Plugin" +
                std::to_string(slot) + ".exe\r\n" + key + "_type=import\r\n";
    }
    return text;
}

// Writes the register; an old one gets a modification time 10 s in the past.
bool WriteRegister(const std::string& path, bool old)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string text = OtherPlugins();
    DWORD written = 0;
    if (!file || !WriteFile(file.Get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr))
        return false;
    if (!old) return true;
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= 10ULL * 10'000'000ULL; // FILETIME counts 100 ns steps
    const FILETIME past{time.LowPart, time.HighPart};
    return SetFileTime(file.Get(), nullptr, nullptr, &past);
}

bool TookSlot1000(const std::string& registerPath, const std::string& pluginTarget)
{
    char value[1024];
    GetPrivateProfileStringA("plugins", "plugin1000_exe", "", value, sizeof value, registerPath.c_str());
    return pluginTarget == value;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "old") != 0 && std::strcmp(argv[2], "fresh") != 0))
        return Fail("usage: register_bench <host folder\\> old|fresh");
    const std::string hostFolder = argv[1];
    const std::string pluginTarget = hostFolder + "plugins\\Kelvarix.exe";
    if (!WriteRegister(RegisterPath(hostFolder), std::strcmp(argv[2], "old") == 0))
        return Fail("could not write " + RegisterPath(hostFolder));
    try {
        const Stopwatch clock;
        RegisterPlugin(hostFolder, pluginTarget);
        const double ms = clock.ElapsedMs();
        if (!TookSlot1000(RegisterPath(hostFolder), pluginTarget)) return Fail("slot 1000 was not written");
        PrintFigures(ms);
        return 0;
    } catch (const std::exception& error) {
        return Fail(std::string("register failed: ") + error.what());
    }
}
