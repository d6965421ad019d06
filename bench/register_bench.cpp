// Times RegisterPlugin on a register whose first slots belong to other plugins, so the search
// reads them all before it writes the next slot: 2 taken (3 slots in the end) or 999 (slot 1000).
// "sections:N" adds N small sections of the host's after 2 taken slots, "bytes:N" one section of
// filler lines that makes the register N bytes long.
// Wine reuses a parsed profile file only while its modification time is more than about 2 s old,
// so both cases are measured: "old" sets the register's time 10 s back, "fresh" leaves it as
// just written. "in-place" times, instead of RegisterPlugin, the same search and the three writes
// made straight into the register, as the program did before it changed a copy. "held-rw" keeps
// the register open meanwhile, reading and letting others read and write it, as a host that holds
// its register open does; "held-attributes" keeps a handle for its attributes only, with no sharing.
#include "facts.h"
#include "install/plugin_register.h"
#include "platform/ini_file.h"
#include "platform/unique_handle.h"
#include "support.h"

#include <cstdlib>
#include <cstring>
#include <exception>

using install::RegisterPath;
using platform::FileHandle;

namespace {

// What the register holds besides the slots: N sections of one key, or filler up to N bytes.
struct Rest {
    int sections = 0;
    std::size_t bytes = 0;
};

std::string OtherPlugins(int taken, const Rest& rest)
{
    std::string text = std::string("[") + kRegisterSection + "]\r\n";
    for (int slot = 1; slot <= taken; ++slot) {
        const std::string key = "plugin" + std::to_string(slot);
        text += key + "_name=Other " + std::to_string(slot) + "\r\n" + key + "_exe=C:\\Other\\Plugin" +
                std::to_string(slot) + ".exe\r\n" + key + "_type=import\r\n";
    }
    for (int section = 1; section <= rest.sections; ++section)
        text += "[section" + std::to_string(section) + "]\r\nkey=" + std::to_string(section) + "\r\n";
    if (rest.bytes > text.size()) text += "[Layout]\r\n";
    for (int line = 1; text.size() < rest.bytes; ++line)
        text += "panel" + std::to_string(line) + "=" + std::string(60, static_cast<char>('a' + line % 26)) + "\r\n";
    return text;
}

// Writes the register; an old one gets a modification time 10 s in the past.
bool WriteRegister(const std::string& path, int taken, const Rest& rest, bool old)
{
    const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    const std::string text = OtherPlugins(taken, rest);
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

// The register step as it was: the slot search and the three writes, straight into the file.
void RegisterInPlace(const std::string& hostFolder, const std::string& pluginTarget)
{
    TIniFile pluginRegister(RegisterPath(hostFolder));
    for (int slot = 1; slot <= 1000; ++slot) {
        const std::string key = "plugin" + std::to_string(slot);
        const std::string exe = pluginRegister.ReadString(kRegisterSection, key + "_exe", "");
        if (!exe.empty() && exe != pluginTarget) continue;
        if (pluginRegister.WriteString(kRegisterSection, key + "_name", kPluginName) &&
            pluginRegister.WriteString(kRegisterSection, key + "_exe", pluginTarget))
            (void)pluginRegister.WriteString(kRegisterSection, key + "_type", kPluginType);
        return;
    }
}

bool TookSlot(const std::string& registerPath, int slot, const std::string& pluginTarget)
{
    char value[1024];
    const std::string key = "plugin" + std::to_string(slot) + "_exe";
    GetPrivateProfileStringA(kRegisterSection, key.c_str(), "", value, sizeof value, registerPath.c_str());
    return pluginTarget == value;
}

// A handle on the register kept open while the step runs, as another program keeps one.
FileHandle Holder(const std::string& path, const std::string& how)
{
    if (how == "held-rw")
        return FileHandle(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return FileHandle(
        CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

} // namespace

int main(int argc, char** argv)
{
    bool inPlace = false;
    std::string held;
    for (int i = 4; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "in-place") inPlace = true;
        else if (option == "held-rw" || option == "held-attributes") held = option;
        else return Fail("unknown option " + option);
    }
    if (argc < 3 || (std::strcmp(argv[2], "old") != 0 && std::strcmp(argv[2], "fresh") != 0))
        return Fail("usage: register_bench <host folder\\> old|fresh [taken slots (999 if not given) | "
                    "sections:N | bytes:N] [in-place] [held-rw | held-attributes]");
    const std::string hostFolder = argv[1];
    const std::string shape = argc >= 4 ? argv[3] : "999";
    Rest rest;
    if (shape.rfind("sections:", 0) == 0) rest.sections = std::atoi(shape.c_str() + 9);
    if (shape.rfind("bytes:", 0) == 0) rest.bytes = static_cast<std::size_t>(std::atoll(shape.c_str() + 6));
    const int taken = rest.sections || rest.bytes ? 2 : std::atoi(shape.c_str());
    if (taken < 0 || taken > 999) return Fail("taken slots: 0 to 999");
    const std::string pluginTarget = hostFolder + "plugins\\" + kPluginFiles[0];
    if (!WriteRegister(RegisterPath(hostFolder), taken, rest, std::strcmp(argv[2], "old") == 0))
        return Fail("could not write " + RegisterPath(hostFolder));
    const FileHandle holder = held.empty() ? FileHandle() : Holder(RegisterPath(hostFolder), held);
    if (!held.empty() && !holder) return Fail("could not hold " + RegisterPath(hostFolder));
    try {
        const Stopwatch clock;
        if (inPlace)
            RegisterInPlace(hostFolder, pluginTarget);
        else
            RegisterPlugin(hostFolder, pluginTarget);
        const double ms = clock.ElapsedMs();
        if (!TookSlot(RegisterPath(hostFolder), taken + 1, pluginTarget))
            return Fail("slot " + std::to_string(taken + 1) + " was not written");
        PrintFigures(ms);
        return 0;
    } catch (const std::exception& error) {
        return Fail(std::string("register failed: ") + error.what());
    }
}
